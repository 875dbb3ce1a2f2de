/*
 * Runs the frame cycle of a steering controller: gather time, re-decide when the interval is over,
 * consider shooting, then correct the direction near an edge. Init must come before Update,
 * because the configuration and player lookups go through the arena it stores.
 */
#include "ai/AIControllerRandomWalk.h"

#include "ai/AIInputWrapper.h"
#include "ai/Steering.h"
#include "arena/BallHolderController.h"
#include "arena/SnowBall.h"
#include "arena/ArenaServices.h"
#include "arena/GameRuleController.h"
#include "arena/MatchServices.h"
#include "config/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void AIControllerRandomWalk::Init(AIInputWrapper& owner, BallHolderController* contestant, engine::LayerMask mask,
                                  const ArenaServices& arena) {
    // Only the address is kept, so the arena services must outlive this controller.
    arena_ = &arena;
    input = owner;
    character = contestant;
    layerMask = mask;
    UpdateIntervalTime = engine::Random::Range(1.0f, 2.5f);
}

AIInputWrapper* AIControllerRandomWalk::Input() const { return input.Get(); }
BallHolderController* AIControllerRandomWalk::Character() const { return character.Get(); }

const GameConfig* AIControllerRandomWalk::LoadedConfig() const { return arena_->match.LoadedConfig(); }
BallHolderController* AIControllerRandomWalk::HumanPlayer() const { return arena_->rules.Player(); }

void AIControllerRandomWalk::Update() {
    const GameConfig* config = LoadedConfig();
    timer += engine::Time::deltaTime();
    if (timer >= UpdateIntervalTime) {
        // Subtracting keeps the overshoot: 1.03 against an interval of 1 leaves 0.03. It must
        // precede UpdateAiStatus, which draws a new interval.
        timer -= UpdateIntervalTime;
        UpdateAiStatus();
        // Rule 1, or no configuration, considers a shot once per re-decision; rule 2 does so every
        // frame below; other values never shoot.
        if (!config || config->aiRule == 1) ThoughtShooting();
    }
    if (config && config->aiRule == 2) ThoughtShooting();
    // Last, so it can correct a direction chosen in this same frame.
    AvoidFalling();
}

void AIControllerRandomWalk::UpdateAiStatus() {
    UpdateIntervalTime = engine::Random::Range(0.7f, 2.5f);
    if (AIInputWrapper* in = Input()) in->SetDirection(Steering::RandomWalkDirection());
}

void AIControllerRandomWalk::ThoughtShooting() {
    BallHolderController* self = Character();
    if (!self) return;
    const SnowBall* ball = self->heldBall();
    // With a fresh limit each time, a ball of size 1 or less is never shot, while a larger one
    // gets likelier to go as it grows.
    if (ball && ball->Size > engine::Random::Range(1.0f, 2.5f)) self->Shoot(false);
}

void AIControllerRandomWalk::AvoidFalling() {
    AIInputWrapper* in = Input();
    if (!in) return;
    const engine::Transform& t = in->transform();
    const Steering::EdgeTurn turn = Steering::AvoidFalling(in->Direction(), t.position(), t.right(), layerMask);
    if (!turn.turned) return;
    in->SetDirection(turn.direction);
    // A quarter turn restarts the wait, so the next re-decision comes a full interval later.
    if (turn.quarterTurned) timer = 0;
}
