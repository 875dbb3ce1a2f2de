// The final state of a state-machine opponent that has died: it does nothing.
#pragma once

#include "ai/FSMState.h"

class BallHolderController;

class DeadState : public FSMState<BallHolderController> {
public:
    DeadState() { stateID = StateID::DeadStateID; }
    void Reason() override {}
    void Act() override {}
};
