/*
 * Turns rotations into angles and back, and moves, measures and limits values and vectors, over
 * glm's column-major matrices, where m[2][1] is column 2, row 1. Degenerate input such as a zero
 * direction or parallel axes gets a fixed fallback, and cosines and sines are clamped before acos
 * and asin, because rounding just past 1 would give NaN.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in float; this brings it
    // back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 EulerAngles(Quat q) {
    // q = Ry * Rx * Rz; read the angles back from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, column 2
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis and can't be
    // told apart, so z becomes 0 and y carries the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (f == vec3::zero) return IdentityQuat();
    Vec3 r = glm::cross(up, f);
    // When up is parallel to f the cross product vanishes, so another axis stands in: world up, or
    // world forward if f is itself near vertical. Looking along (0, 1, 0) with the default up uses
    // forward and gives r = (-1, 0, 0).
    if (glm::length2(r) < 1e-10f) r = glm::cross(std::abs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot: from 9 towards 10 by 3 gives 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float DeltaAngle(float from, float to) {
    // fmod keeps the sign of the difference, so both corrections are needed: from 350 to 10 gives
    // -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(glm::length2(from) * glm::length2(to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    // Parallel or opposite vectors have a zero cross product, so their angle stays positive.
    return s < 0 ? -a : a;
}

Vec3 Normalized(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : vec3::zero;
}

Vec2 Normalized(Vec2 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec2{0, 0};
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float len2 = glm::length2(v);
    return len2 > maxLength * maxLength ? v / std::sqrt(len2) * maxLength : v;
}

Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    float len2 = glm::length2(v);
    return len2 > maxLength * maxLength ? v / std::sqrt(len2) * maxLength : v;
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float d = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
    // A quaternion and its negation are the same rotation, so 350 degrees is really 10 the other
    // way.
    if (d > 180.0f) d = 360.0f - d;
    if (d <= maxDegrees || d == 0.0f) return to;
    return glm::slerp(from, to, maxDegrees / d);
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right: scale
    // applies first, then rotation, then translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace engine
