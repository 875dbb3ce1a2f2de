/*
 * Rescue drops the arm onto the target and Bye sends it up again; both animate the child's local
 * height while LateUpdate moves the parent, so the two motions do not compete.
 */
#include "arena/RescueArm.h"

#include "engine/tween/Tween.h"

engine::Transform* RescueArm::Arm() const {
    return transform().childCount() > 0 ? &transform().GetChild(0) : nullptr;
}

void RescueArm::Awake() {
    if (engine::Transform* arm = Arm()) arm->gameObject().SetActive(false);
}

void RescueArm::LateUpdate() {
    if (!playerConstraint) return;
    if (engine::GameObject* t = target.Get()) transform().SetPosition(t->transform().position());
}

void RescueArm::Rescue() {
    engine::Transform* arm = Arm();
    if (!arm) return;
    arm->gameObject().SetActive(true);
    playerConstraint = true;
    // Places the parent now, so the arm does not show at its old spot until the next LateUpdate.
    LateUpdate();
    // A Bye still rising would fight the new tween and hide the arm at its end.
    engine::Tweens::KillOf(arm->gameObject());
    arm->SetLocalPosition({0, 10, 0});
    engine::tween::MoveLocalAxis(*arm, 1, 1.27f, 0.1f);
}

void RescueArm::Bye() {
    engine::Transform* arm = Arm();
    if (!arm) return;
    playerConstraint = false;
    engine::Tweens::KillOf(arm->gameObject());
    engine::tween::MoveLocalAxis(*arm, 1, 15, 1).SetEase(engine::Ease::InCubic).OnComplete(
        [armObject = engine::WeakRef<engine::GameObject>(arm->gameObject())] {
            if (engine::GameObject* g = armObject.Get()) g->SetActive(false);
        });
}
