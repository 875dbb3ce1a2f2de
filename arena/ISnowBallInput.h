// The steering source a contestant reads once per physics step: a direction in world axes (x right,
// z forward) of length at most 1; zero means stand still and keep the facing. The player's swipe
// controller and the AI controllers derive from it. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class ISnowBallInput : public engine::Component {
public:
    engine::Vec3 Direction() const { return direction; }
    // Every source writes through this setter, so the length never exceeds 1.
    void SetDirection(engine::Vec3 value) {
        direction = engine::SqrMagnitude(value) > 1.0f ? engine::Normalized(value) : value;
    }

protected:
    engine::Vec3 direction{0, 0, 0};
};
