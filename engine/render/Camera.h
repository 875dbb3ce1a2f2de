// A perspective camera looking along its transform's forward (+z). The main camera is the first
// enabled camera tagged "MainCamera", else the first enabled one. Screen points are window pixels,
// origin bottom-left, y up; their z is the distance in front of the camera along its forward axis.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Cleared to this colour with SolidColor, or when there is no sky material.
    Color backgroundColor{0.72f, 0.84f, 0.95f, 1};

    Camera();
    ~Camera() override;

    static Camera* main();

    Mat4 worldToCameraMatrix() const;
    // For the current Screen aspect.
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // Inverse of WorldToScreenPoint: x, y in pixels, z distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // x, y in [0, 1] across the screen, z distance in front of the camera.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // From the camera position through the pixel.
    Ray ScreenPointToRay(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
