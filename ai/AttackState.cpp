#include "ai/AttackState.h"

#include "ai/Steering.h"
#include "arena/BallHolderController.h"
#include "arena/ISnowBallInput.h"

void AttackState::Act() {
    // No leg timer: an attack lasts until one of the conditions below ends it.
    const BallHolderController* player = HumanPlayer();
    const BallHolderController* self = character.Get();
    if (isPlayerDead() || !self) {
        SetCurrentState(StateID::WalkStateID);
        return;
    }
    engine::Vec3 v = player->transform().position() - self->transform().position();
    v.y = 0;
    const float d = engine::Magnitude(v);
    const AiStrategy& strategy = Strategy();
    if (d >= static_cast<float>(strategy.attackStateGuardRange)) {
        SetCurrentState(StateID::WalkStateID);
        return;
    }
    if (ISnowBallInput* in = input.Get()) in->SetDirection(engine::Normalized(v));
    if (d < static_cast<float>(strategy.attackStateShootRange)) ThoughtShooting();
    // Too close: break off, but the edge check below still runs this frame (and may enter the walk
    // a second time).
    if (d < static_cast<float>(strategy.attackMinDistance)) SetCurrentState(StateID::WalkStateID);
    if (AvoidFalling()) SetCurrentState(StateID::WalkStateID);
}

void AttackState::onStateEnd() {
    ThoughtShooting();
    DoBeforeEntering();
}
