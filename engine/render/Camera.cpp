/*
 * Converts points between world, viewport and screen space for a perspective camera, and keeps the
 * list of enabled cameras up to date from which main() picks. The screen versions scale the
 * viewport ones by the window size, and picking rays build on the same inverse path.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Screen.h"
#include "engine/render/detail/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Camera::Camera() { SetNeeds(NeedsNone); }
// Removing it here as well as in OnDisable keeps a destroyed camera out of the list main() walks.
Camera::~Camera() { detail::Cameras::Remove(this); }

Camera* Camera::main() {
    const auto& all = detail::Cameras::All();
    for (Camera* c : all)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

Mat4 Camera::worldToCameraMatrix() const {
    // Scale is left out, so a scaled transform does not stretch the view.
    return glm::inverse(TRS(transform().position(), transform().rotation(), vec3::one));
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, Screen::aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    // Points behind the camera mirror through it, as clip space does; w is never 0 past the near plane.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1: a clip.x / w of 0.5 becomes 0.75. z is the view-space distance, not a
    // depth-buffer value.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * Screen::size().x, v.y * Screen::size().y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // The view-space point at depth z whose projection is the viewport point.
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // With a 90 degree field of view tanHalf is 1, so viewport x = 1 at aspect 2 and depth 10
    // gives x = 20.
    const float x = (viewport.x * 2 - 1) * tanHalf * Screen::aspect() * viewport.z;
    const float y = (viewport.y * 2 - 1) * tanHalf * viewport.z;
    return transform().position() + transform().rotation() * Vec3(x, y, viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint({screen.x / Screen::size().x, screen.y / Screen::size().y, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec3 origin = transform().position();
    // Any positive depth gives the same direction; 1 keeps the point apart from the origin.
    return {origin, Normalized(ScreenToWorldPoint({screen.x, screen.y, 1}) - origin)};
}

void Camera::OnEnable() { detail::Cameras::Add(this); }
void Camera::OnDisable() { detail::Cameras::Remove(this); }

}  // namespace engine
