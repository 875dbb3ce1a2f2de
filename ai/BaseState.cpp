/*
 * Times a state's leg on game time and gives derived states access to the player, owner and
 * strategy that tolerates a missing machine.
 */
#include "ai/BaseState.h"

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "engine/core/Time.h"

void BaseState::DoBeforeEntering() { startTime = engine::Time::time(); }

void BaseState::Act() {
    // A leg begun at 10 s with a duration of 2 ends on the first Act after 12 s. onStateEnd has to
    // restart the timer or leave the state, or it runs again on the next Act.
    if (engine::Time::time() > startTime + duration) onStateEnd();
}

BallHolderController* BaseState::HumanPlayer() const { return rules_.Player(); }

bool BaseState::isPlayerDead() const {
    const BallHolderController* player = HumanPlayer();
    return !player || player->isDead();
}

BallHolderController* BaseState::Owner() const { return FsmSystem() ? FsmSystem()->Owner() : nullptr; }

const AiStrategy& BaseState::Strategy() const {
    static const AiStrategy defaults;
    const FSMSystem<BallHolderController>* system = FsmSystem();
    return system && system->AiStrategy() ? *system->AiStrategy() : defaults;
}

void BaseState::SetCurrentState(StateID id) {
    if (FSMSystem<BallHolderController>* system = FsmSystem()) system->SetCurrentState(id);
}
