/*
 * Creates the four pools in Awake and fills them in Start, sized by the number of contestants. The
 * ball and trail templates are wrapped first, so an instance built later, when a pool grows, is
 * bound just like a preloaded one.
 */
#include "arena/PoolManager.h"

#include "arena/ArenaServices.h"
#include "arena/GameRuleController.h"

template <class T>
engine::Template PoolManager::Bound(engine::Template make) {
    if (!make) return make;
    // The managers are read when an instance is built, not when the wrapper is made, so Bind may
    // follow Awake but must precede the first build.
    return [this, make = std::move(make)](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& built = make(scene, parent);
        T* t = built.GetComponent<T>();
        if (!t) t = built.GetComponentInChildren<T>(true);
        if (t) t->Bind(*services_);
        return built;
    };
}

void PoolManager::Awake() {
    engine::Transform* root = &transform();
    snowballPool_ = std::make_unique<engine::ComponentPool<SnowBall>>(Bound<SnowBall>(def_.snowball), root);
    crashEffectPool_ = std::make_unique<ParticleForPool::Pool>(def_.crashEffect, root);
    blowEffectPool_ = std::make_unique<ParticleForPool::Pool>(def_.blowEffect, root);
    wheelTrailPool_ = std::make_unique<TrailForPool::Pool>(Bound<TrailForPool>(def_.wheelTrail), root);
}

void PoolManager::Start() {
    // With three opponents this is 4, which makes 12 snowballs.
    const int players = services_->rules.PlayerNum();
    // Enough for the busiest stretch of a full match (cast-off trails linger for seconds), so play
    // itself never has to grow a pool.
    if (def_.snowball) snowballPool_->Preload(*this, 3 * players, 1);
    if (def_.crashEffect) crashEffectPool_->Preload(*this, 5 * players, 1);
    if (def_.blowEffect) blowEffectPool_->Preload(*this, 4 * players, 1);
    if (def_.wheelTrail) wheelTrailPool_->Preload(*this, 8 * players, 1);
}
