/*
 * Start turns the scene's layout of this object and its target into a fixed direction and a base
 * distance, and each physics step places the object from those two.
 */
#include "arena/camera/CameraRig.h"

#include "engine/scene/Transform.h"

void CameraRig::Start() {
    engine::GameObject* target = Target.Get();
    engine::Vec3 d = transform().position() - (target ? target->transform().position() : engine::vec3::zero);
    defaultDistance = engine::Magnitude(d) * (1 - ratioBySize);
    defaultDir = engine::Normalized(d);
    currentDistance = defaultDistance;
}

void CameraRig::FixedUpdate() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    const engine::Transform& t = target->transform();
    // Only the x scale is read. With ratioBySize 0.5, scale 1 gives 1.5 times defaultDistance and
    // scale 2 gives 2 times.
    currentDistance = defaultDistance * (ratioBySize * t.localScale().x + 1);
    transform().SetPosition(t.position() + defaultDir * currentDistance);
}
