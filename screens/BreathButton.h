// Small attention-getters. BreathButton makes an EffectButton gently pulse between 1 and maxScale
// while it is not pressed. NotificationIconMover makes a badge swell and bounce back every few
// seconds for as long as it is shown. Main thread only.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class EffectButton;

class BreathButton : public engine::Component {
public:
    float maxScale = 1.1f;
    int direction = 1;
    float currentScale = 1;
    float scaleSpeed = 0.5f;
    engine::WeakRef<EffectButton> effectButton;

    BreathButton() { SetNeeds(NeedsUpdate); }
    void Awake() override;
    void Update() override;
    // One step of the pulse over `dt` seconds.
    void Step(float dt);
};

class NotificationIconMover : public engine::Component {
public:
    NotificationIconMover() { SetNeeds(NeedsNone); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence Swell();
    engine::SequenceHandle running_;
};
