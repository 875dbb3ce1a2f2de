/*
 * Two scale animations. The pulse is stepped by hand each frame from a kept scale and direction,
 * and it stands still while the EffectButton beside it is pressed. The badge runs an endless
 * sequence that is started on enable and stopped on disable, so hiding and showing it begins a
 * fresh swell from scale 1.
 */
#include "screens/BreathButton.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "screens/EffectButton.h"

void BreathButton::Awake() { effectButton = GetComponent<EffectButton>(); }

void BreathButton::Update() { Step(engine::Time::deltaTime()); }

void BreathButton::Step(float dt) {
    // A pressed EffectButton sets its own scale, which a write here would undo in the next frame.
    // `currentScale` is kept, so the pulse resumes where it paused.
    if (EffectButton* b = effectButton.Get(); b && b->interacting) return;
    currentScale += dt * static_cast<float>(direction) * scaleSpeed;
    // Overshoot is clamped as the direction turns, so a long frame can't leave the range. With the
    // defaults, 0.1 of scale at 0.5 per second takes 0.2 s each way.
    if (direction < 0 && currentScale < 1) {
        direction = 1;
        currentScale = 1;
    } else if (direction > 0 && currentScale > maxScale) {
        direction = -1;
        currentScale = maxScale;
    }
    transform().SetLocalScale({currentScale, currentScale, currentScale});
}

void NotificationIconMover::OnEnable() {
    transform().SetLocalScale({1, 1, 1});
    running_.Stop();
    running_ = engine::Sequences::Start(*this, Swell());
}

void NotificationIconMover::OnDisable() { running_.Stop(); }

engine::Sequence NotificationIconMover::Swell() {
    while (true) {
        engine::tween::Scale(transform(), 1.4f, 0.6f).SetEase(engine::Ease::OutQuad);
        co_await engine::wait::seconds(0.6);
        engine::tween::Scale(transform(), 1.0f, 1.0f).SetEase(engine::Ease::OutElastic);
        // The bounce back takes the first second of this wait; the badge then rests for two before
        // the next swell.
        co_await engine::wait::seconds(3.0);
    }
}
