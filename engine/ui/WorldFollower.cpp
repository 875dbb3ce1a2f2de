/*
 * Places a UI element at the projected position of a scene object. Follow recomputes the position
 * from the target on every call, so an element parked out of sight returns as soon as projection
 * succeeds. Enabling and disabling add it to and remove it from Ui's followers.
 */
#include "engine/ui/WorldFollower.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {
std::optional<Vec3> MainCameraProjection(Vec3 world) {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Vec3 p = camera->WorldToScreenPoint(world);
    // A point exactly on the near plane counts as unseen. A custom projection bypasses this test
    // and must return nullopt itself.
    if (p.z <= camera->nearClipPlane) return std::nullopt;
    return p;
}
}  // namespace

void WorldFollower::Follow() {
    GameObject* t = target.Get();
    std::optional<Vec3> screen;
    if (t && !t->destroying()) screen = projection ? projection(t->transform().position() + worldOffset)
                                                    : MainCameraProjection(t->transform().position() + worldOffset);
    visible_ = screen.has_value();
    Transform& self = transform();
    // Depth is carried over unchanged in both branches; only x and y follow the target.
    const float z = self.position().z;
    if (!visible_) {
        self.SetPosition({-10000, -10000, z});
        return;
    }
    // Canvas units become pixels through the parent's scale.
    const Vec3 offset = self.parent() ? self.parent()->TransformDirection(Vec3(screenOffset, 0)) * self.parent()->lossyScale()
                                      : Vec3(screenOffset, 0);
    self.SetPosition({screen->x + offset.x, screen->y + offset.y, z});
}

void WorldFollower::OnEnable() { Ui::Register(*this); }
void WorldFollower::OnDisable() { Ui::Unregister(*this); }

}  // namespace engine
