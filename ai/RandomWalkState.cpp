/*
 * Walks an opponent in random legs and supplies the shooting and edge handling that AttackState
 * reuses. Entering picks a heading, a duration and a ball-size threshold; Act lets the base timer
 * end the leg, then checks for death and steers. When a leg ends, onStateEnd may shoot and then
 * draws between an attack and another leg. The helpers rely on the input, character and mask
 * stored on entry, so DoBeforeEntering must run before them.
 */
#include "ai/RandomWalkState.h"

#include <string>

#include "ai/Steering.h"
#include "arena/BallHolderController.h"
#include "arena/BreakablePart.h"
#include "arena/ISnowBallInput.h"
#include "arena/SnowBall.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using engine::Vec3;

void RandomWalkState::DoBeforeEntering() {
    BaseState::DoBeforeEntering();
    layerMask = Steering::FieldColliderMask();
    BallHolderController* owner = Owner();
    input = owner ? owner->Input() : nullptr;
    character = owner;
    currentBallSize = engine::Random::Range(1.0f, 2.5f);
    engine::Log::Info({"change direction:", owner ? std::string_view(owner->gameObject().name) : std::string_view()});
    const Vec3 walk = Steering::RandomWalkDirection();
    if (ISnowBallInput* in = input.Get()) in->SetDirection(walk);
    duration = engine::Random::Range(1.0f, 2.5f);
    if (owner) {
        owner->MoveSensitivity = Strategy().moveSensitivity;
        owner->RotateSensitivity = Strategy().rotateSensitivity;
    }
}

void RandomWalkState::Act() {
    // This may already switch the machine to the attack. The rest still runs on this object, so a
    // dead owner ends up in the dead state even then.
    BaseState::Act();
    const BallHolderController* owner = Owner();
    if (!owner || owner->isDead()) {
        SetCurrentState(StateID::DeadStateID);
        return;
    }
    AvoidFalling();
}

void RandomWalkState::onStateEnd() {
    ThoughtShooting();
    // With a ratio of 20, a draw of 19 attacks and a draw of 20 starts another leg.
    if (!isPlayerDead() && engine::Random::Range(0, 100) < Strategy().randomWalkAttackRatio) {
        SetCurrentState(StateID::AttackStateID);
        return;
    }
    // A new leg without leaving and entering through the machine.
    RandomWalkState::DoBeforeEntering();
}

bool RandomWalkState::ThoughtShooting() {
    BallHolderController* self = character.Get();
    const SnowBall* ball = self ? self->heldBall() : nullptr;
    if (!ball) return false;
    if (ball->Size > currentBallSize) {
        if (const BallHolderController* player = HumanPlayer()) {
            const Vec3 u = engine::Normalized(player->transform().position() - self->transform().position());
            // A dot product above 0.99 means the player lies within about 8 degrees of straight
            // ahead.
            if (glm::dot(u, self->transform().forward()) > 0.99f) self->Shoot(false);
        }
    }
    return false;
}

bool RandomWalkState::AvoidFalling() {
    ISnowBallInput* in = input.Get();
    const BallHolderController* self = character.Get();
    if (!in || !self || engine::Magnitude(in->Direction()) <= 0) return false;
    const engine::Transform& t = self->transform();
    const Steering::EdgeTurn turn = Steering::AvoidFalling(in->Direction(), t.position(), t.right(), layerMask);
    if (turn.turned) in->SetDirection(turn.direction);
    // A quarter turn restarts the leg.
    if (turn.quarterTurned) startTime = engine::Time::time();
    // Runs after the edge turn, so a heading towards the next part replaces it; the return value
    // still reports only the edge turn.
    AvoidBreakablePart();
    return turn.turned;
}

void RandomWalkState::AvoidBreakablePart() {
    BallHolderController* self = character.Get();
    ISnowBallInput* in = input.Get();
    if (!self || !in) return;
    const BreakablePart* part = self->CurrentBreakablePart();
    if (!part || !part->breaked) return;
    if (const BreakablePart* next = part->GetNext())
        in->SetDirection(Steering::FlatDirectionTo(self->transform().position(), next->GetCenterPosition()));
}
