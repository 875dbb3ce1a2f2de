// The walk of a state-machine opponent: legs of 1 to 2.5 s in a random direction, each ending with
// a shoot test and, while the player lives, a chance (the strategy's attack ratio) of switching to
// the attack; edge probes and the escape from a breaking field part steer it every frame.
// Main thread only.
#pragma once

#include "ai/BaseState.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/scene/WeakRef.h"

class ISnowBallInput;

class RandomWalkState : public BaseState {
public:
    explicit RandomWalkState(const GameRuleController& rules) : BaseState(rules) { stateID = StateID::WalkStateID; }

    void Reason() override {}
    void Act() override;
    void DoBeforeEntering() override;
    void onStateEnd() override;
    // Shoots when the ball has outgrown this leg's threshold and the player is almost dead ahead;
    // the result is always false.
    virtual bool ThoughtShooting();

    engine::LayerMask layerMask = 0;
    engine::WeakRef<ISnowBallInput> input;
    engine::WeakRef<BallHolderController> character;
    float currentBallSize = 0;  // the ball size from which this leg may shoot

protected:
    // True when the edge probes turned the direction; a breaking part under the contestant then
    // takes precedence whatever the probes found.
    bool AvoidFalling();
    void AvoidBreakablePart();
};
