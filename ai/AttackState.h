// The attack of a state-machine opponent: it heads straight for the human player with no time
// limit, shoots within the strategy's shoot range, and falls back to the walk when the player is
// dead, out of guard range, too close, or when the edge probes turned it. Main thread only.
#pragma once

#include "ai/RandomWalkState.h"

class AttackState : public RandomWalkState {
public:
    explicit AttackState(const GameRuleController& rules) : RandomWalkState(rules) { stateID = StateID::AttackStateID; }

    void Reason() override {}
    void Act() override;
    void DoBeforeEntering() override { RandomWalkState::DoBeforeEntering(); }
    void onStateEnd() override;
};
