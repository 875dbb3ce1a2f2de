// The four pools the match draws on (snowballs, crash and blow effects, ski trails), filled ahead of
// the first match one instance per frame and grown only when a pool runs empty. The per-scene
// singleton; its instances wait, inactive, under its object. Main thread only.
#pragma once

#include <memory>

#include "arena/ParticleForPool.h"
#include "arena/SnowBall.h"
#include "arena/TrailForPool.h"
#include "engine/pool/ComponentPool.h"
#include "engine/scene/Template.h"
#include "flow/SingletonComponent.h"

// The templates the pools copy; content fills them.
struct PoolDef {
    engine::Template snowball;
    engine::Template crashEffect;
    engine::Template blowEffect;
    engine::Template wheelTrail;
};

class PoolManager : public SingletonComponent<PoolManager> {
public:
    explicit PoolManager(PoolDef def = {}) : def_(std::move(def)) { SetNeeds(NeedsNone); }

    engine::ComponentPool<SnowBall>& snowballPool() { return *snowballPool_; }
    ParticleForPool::Pool& crashEffectPool() { return *crashEffectPool_; }
    ParticleForPool::Pool& blowEffectPool() { return *blowEffectPool_; }
    TrailForPool::Pool& wheelTrailPool() { return *wheelTrailPool_; }

    // Preloads 3, 5, 3 and 6 instances per contestant of the match, one per frame.
    void Start() override;

protected:
    void CreatedValidly() override;

private:
    PoolDef def_;
    std::unique_ptr<engine::ComponentPool<SnowBall>> snowballPool_;
    std::unique_ptr<ParticleForPool::Pool> crashEffectPool_;
    std::unique_ptr<ParticleForPool::Pool> blowEffectPool_;
    std::unique_ptr<TrailForPool::Pool> wheelTrailPool_;
};
