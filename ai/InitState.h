// The placeholder a state-machine opponent starts in, before its machine moves it to the walk.
#pragma once

#include "ai/FSMState.h"

class BallHolderController;

class InitState : public FSMState<BallHolderController> {
public:
    InitState() { stateID = StateID::InitStateID; }
    void Reason() override {}
    void Act() override {}
};
