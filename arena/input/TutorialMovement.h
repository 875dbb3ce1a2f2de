// The tutorial's finger picture sweeping a sideways figure of eight, one phase step per frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class TutorialMovement : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> Finger;
    // Phase advance per frame.
    float animationSpeed = 0.01f;
    float width = 180;
    float height = 80;
    float t = 0;

    TutorialMovement() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
