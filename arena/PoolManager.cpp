#include "arena/PoolManager.h"

#include "arena/GameRuleController.h"

void PoolManager::CreatedValidly() {
    engine::Transform* root = &transform();
    snowballPool_ = std::make_unique<engine::ComponentPool<SnowBall>>(def_.snowball, root);
    crashEffectPool_ = std::make_unique<ParticleForPool::Pool>(def_.crashEffect, root);
    blowEffectPool_ = std::make_unique<ParticleForPool::Pool>(def_.blowEffect, root);
    wheelTrailPool_ = std::make_unique<TrailForPool::Pool>(def_.wheelTrail, root);
}

void PoolManager::Start() {
    const GameRuleController* rules = GameRuleController::Instance();
    const int players = rules ? rules->PlayerNum() : 1;
    // Enough for the busiest stretch of a full match (cast-off trails linger for seconds), so play
    // itself never has to grow a pool.
    if (def_.snowball) snowballPool_->Preload(*this, 3 * players, 1);
    if (def_.crashEffect) crashEffectPool_->Preload(*this, 5 * players, 1);
    if (def_.blowEffect) blowEffectPool_->Preload(*this, 4 * players, 1);
    if (def_.wheelTrail) wheelTrailPool_->Preload(*this, 8 * players, 1);
}
