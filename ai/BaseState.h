// The base of the state-machine AI's acting states: a leg that began at startTime (game time) and
// ends after `duration` seconds with onStateEnd, run from Act. The duration is effectively endless
// until a state sets a real one. Main thread only.
#pragma once

#include <limits>

#include "ai/FSMSystem.h"

class BallHolderController;
class GameRuleController;

class BaseState : public FSMState<BallHolderController> {
public:
    // `rules` know the human contestant the state plays against.
    explicit BaseState(const GameRuleController& rules) : rules_(rules) {}

    void DoBeforeEntering() override;
    void Act() override;
    virtual void onStateEnd() = 0;

    float startTime = 0;
    float duration = std::numeric_limits<float>::max();

protected:
    // True when the human contestant is dead, or there is none to play against.
    bool isPlayerDead() const;
    // The human contestant, or none once it is gone.
    BallHolderController* HumanPlayer() const;
    BallHolderController* Owner() const;
    // The machine's strategy; the defaults when the machine has none.
    const AiStrategy& Strategy() const;
    void SetCurrentState(StateID id);

private:
    const GameRuleController& rules_;
};
