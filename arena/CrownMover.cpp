/*
 * Runs the crown wholly from state events subscribed once in Awake, which must still arrive while
 * the object is inactive because Show is what reactivates it.
 */
#include "arena/CrownMover.h"

#include "arena/Model.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "flow/StateManager.h"

void CrownMover::Awake() {
    using S = StateManager;
    Own(S::Success.OnStart().Subscribe([this] { Show(); }));
    Own(S::Back.OnEnd().Subscribe([this] { gameObject().SetActive(false); }));
    Own(S::Success.OnFixedUpdate().Subscribe([this] { Turn(); }));
    Own(S::Result.OnFixedUpdate().Subscribe([this] { Turn(); }));
    Own(S::RouletteUI.OnFixedUpdate().Subscribe([this] { Turn(); }));
    gameObject().SetActive(false);
}

void CrownMover::Show() {
    gameObject().SetActive(true);
    engine::Transform* parent = transform().parent();
    if (parent)
        if (Model* model = parent->gameObject().GetComponentInChildren<Model>()) transform().SetPosition(model->HeadPosition());
    // The tween starts from the current scale, so zero has to be set first for the crown to grow
    // from nothing.
    transform().SetLocalScale(engine::vec3::zero);
    engine::tween::Scale(transform(), 1.0f, GrowSeconds).SetEase(engine::Ease::OutElastic);
}

void CrownMover::Turn() {
    if (!gameObject().activeInHierarchy()) return;
    // Turns about the world's vertical, however the parent tilts: a 0.02 s step adds 1.8°.
    transform().Rotate({0, DegreesPerSecond * engine::Time::fixedDeltaTime(), 0}, engine::Space::World);
}
