// The base of the state-machine AI's acting states: a leg that began at startTime (game time) and
// ends after `duration` seconds with onStateEnd, run from Act. The duration is effectively endless
// until a state sets a real one. Main thread only.
#pragma once

#include <limits>

#include "ai/FSMSystem.h"

class BallHolderController;

class BaseState : public FSMState<BallHolderController> {
public:
    void DoBeforeEntering() override;
    void Act() override;
    virtual void onStateEnd() = 0;

    float startTime = 0;
    float duration = std::numeric_limits<float>::max();

protected:
    // True when the human contestant is dead, or there is none to play against.
    static bool isPlayerDead();
    BallHolderController* Owner() const;
    // The machine's strategy; the defaults when the machine has none.
    const AiStrategy& Strategy() const;
    void SetCurrentState(StateID id);
};
