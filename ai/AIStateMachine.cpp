#include "ai/AIStateMachine.h"

#include "ai/AiDifficultyTable.h"
#include "ai/AiServices.h"
#include "ai/AttackState.h"
#include "ai/DeadState.h"
#include "ai/DebugUI.h"
#include "ai/InitState.h"
#include "ai/RandomWalkState.h"
#include "ai/Steering.h"
#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"

void AIStateMachine::Start() {
    // The level in force is the debug panel's (key C changes it). Without a panel the opponent
    // plays the table's default (last) level; with an empty table, the default record.
    if (const DebugUI* debug = services_.debug) _strategy = debug->GetStrategy();
    const std::vector<AiStrategy>& levels = services_.difficulty.strategies;
    if (!_strategy && !levels.empty()) _strategy = std::make_shared<AiStrategy>(levels.back());
    if (!_strategy) _strategy = std::make_shared<AiStrategy>();
    character = GetComponent<BallHolderController>();
    layerMask = Steering::FieldColliderMask();
    MakeFSM();
}

void AIStateMachine::MakeFSM() {
    fsm_ = std::make_unique<FSMSystem<BallHolderController>>(character.Get(), _strategy);
    fsm_->AddState(std::make_shared<InitState>());
    const GameRuleController& rules = services_.arena.rules;
    fsm_->AddState(std::make_shared<RandomWalkState>(rules));
    fsm_->AddState(std::make_shared<AttackState>(rules));
    fsm_->AddState(std::make_shared<DeadState>());
    fsm_->SetCurrentState(StateID::WalkStateID);
}

void AIStateMachine::ChangeAI(StateID /*state*/) {}

void AIStateMachine::Update() {
    if (!fsm_ || !fsm_->CurrentState()) return;
    fsm_->CurrentState()->Reason();
    // Reason may have switched the state; Act runs on the one current now.
    fsm_->CurrentState()->Act();
}
