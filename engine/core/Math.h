// Vector, quaternion and colour types shared by the engine and the game, over glm.
// The world is left-handed like most game engines: x right, y up, z forward; angles are degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline Quat IdentityQuat() { return Quat(1, 0, 0, 0); }
inline Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

// Rotation by z, then x, then y (the usual game-engine Euler order).
inline Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, vec3::up) * AngleAxis(degrees.x, vec3::right) * AngleAxis(degrees.z, vec3::forward);
}
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

// Inverse of Euler(); each angle in [0, 360).
Vec3 EulerAngles(Quat q);

// Rotation whose forward axis is `forward` and whose up axis leans towards `up`.
Quat LookRotation(Vec3 forward, Vec3 up = vec3::up);

inline Vec3 Forward(Quat q) { return q * vec3::forward; }
inline Vec3 Right(Quat q) { return q * vec3::right; }
inline Vec3 Up(Quat q) { return q * vec3::up; }

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// Wraps an angle difference into (-180, 180].
float DeltaAngle(float from, float to);
// Unsigned angle in degrees between two vectors.
float Angle(Vec3 from, Vec3 to);
// Signed angle in degrees from `from` to `to`, positive when turning clockwise about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
inline float Magnitude(Vec3 v) { return glm::length(v); }
inline float SqrMagnitude(Vec3 v) { return glm::length2(v); }
inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
// Normalised vector, or zero for a vector too short to normalise.
Vec3 Normalized(Vec3 v);
Vec2 Normalized(Vec2 v);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec2 ClampMagnitude(Vec2 v, float maxLength);
Quat Slerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace engine
