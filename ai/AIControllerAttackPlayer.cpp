/*
 * Replaces the random walker's two decisions, steering and shooting, with ones based on the held
 * ball's size and the human player's position, falling back to the base walk when there is no
 * ball. Both decisions may redraw UpdateIntervalTime, so the later one sets the wait.
 */
#include "ai/AIControllerAttackPlayer.h"

#include "ai/AIInputWrapper.h"
#include "ai/Steering.h"
#include "arena/BallHolderController.h"
#include "arena/SnowBall.h"
#include "config/GameConfig.h"
#include "engine/core/Random.h"

using engine::Vec3;

void AIControllerAttackPlayer::UpdateAiStatus() {
    BallHolderController* self = Character();
    AIInputWrapper* in = Input();
    const SnowBall* ball = self ? self->heldBall() : nullptr;
    if (!ball || !in) {
        AIControllerRandomWalk::UpdateAiStatus();
        return;
    }
    const BallHolderController* player = HumanPlayer();
    const Vec3 own = in->transform().position();
    // The limit is redrawn on each call: a ball below 1.5 is small every time, one of 2.5 or more
    // never, and one of 2 may go either way.
    if (ball->Size < engine::Random::Range(1.5f, 2.5f)) {
        UpdateIntervalTime = engine::Random::Range(1.0f, 2.5f);
        // Without a player there is nothing to back away from.
        const Vec3 d = player ? own - player->transform().position() : Vec3{0, 0, 0};
        if (!player || engine::Magnitude(d) >= 3) {
            AIControllerRandomWalk::UpdateAiStatus();
            return;
        }
        const float a = engine::Random::Range(-0.3f, 0.3f);
        const float b = engine::Random::Range(-0.3f, 0.3f);
        // `d` points from the player to this contestant, so following it retreats; the offsets of
        // up to 0.3 vary the line.
        in->SetDirection(d + Vec3{a, 0, b});
        return;
    }
    UpdateIntervalTime = engine::Random::Range(0.1f, 0.7f);
    if (player) in->SetDirection(Steering::FlatDirectionTo(own, player->transform().position()));
}

void AIControllerAttackPlayer::ThoughtShooting() {
    BallHolderController* self = Character();
    const SnowBall* ball = self ? self->heldBall() : nullptr;
    if (!ball) return;
    if (ball->Size < engine::Random::Range(1.5f, 2.5f)) return;
    const GameConfig* config = LoadedConfig();
    const float minAngle = config ? config->minAttackAngle : 0.95f;
    if (const BallHolderController* player = HumanPlayer()) {
        const Vec3 own = self->transform().position();
        const Vec3 u = engine::Normalized(player->transform().position() - own);
        // The dot product is the cosine of the angle to the player, so a larger minAngle is
        // stricter: 0.95 allows about 18 degrees.
        if (glm::dot(u, self->transform().forward()) > minAngle) self->Shoot(false);
    }
    // Reached whether or not a shot was fired.
    UpdateIntervalTime = engine::Random::Range(1.0f, 2.5f);
}
