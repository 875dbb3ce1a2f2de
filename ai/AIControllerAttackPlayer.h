// The steering controller that hunts the human player: it wanders while it holds no ball, backs
// away from a nearby player while its ball is small, heads straight for the player once the ball is
// big enough, and shoots only when facing the player. Owned and run by an AIInputWrapper.
#pragma once

#include "ai/AIControllerRandomWalk.h"

class AIControllerAttackPlayer : public AIControllerRandomWalk {
protected:
    void UpdateAiStatus() override;
    void ThoughtShooting() override;
};
