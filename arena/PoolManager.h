// The four pools the match draws on (snowballs, crash and blow effects, ski trails), filled ahead of
// the first match one instance per frame and grown only when a pool runs empty. One per scene, made
// by the composition root and handed to the match's components in ArenaServices; its instances wait,
// inactive, under its object, and each ball and trail it builds is bound to the match's managers.
// Main thread only.
#pragma once

#include <memory>

#include "arena/ParticleForPool.h"
#include "arena/SnowBall.h"
#include "arena/TrailForPool.h"
#include "engine/pool/ComponentPool.h"
#include "engine/scene/Template.h"
#include "engine/scene/Component.h"

// The templates the pools copy; content fills them.
struct PoolDef {
    engine::Template snowball;
    engine::Template crashEffect;
    engine::Template blowEffect;
    engine::Template wheelTrail;
};

struct ArenaServices;

class PoolManager : public engine::Component {
public:
    explicit PoolManager(PoolDef def = {}) : def_(std::move(def)) { SetNeeds(NeedsNone); }

    // The managers handed to every ball and trail built; bound before the component starts.
    void Bind(const ArenaServices& services) { services_ = &services; }

    engine::ComponentPool<SnowBall>& snowballPool() { return *snowballPool_; }
    ParticleForPool::Pool& crashEffectPool() { return *crashEffectPool_; }
    ParticleForPool::Pool& blowEffectPool() { return *blowEffectPool_; }
    TrailForPool::Pool& wheelTrailPool() { return *wheelTrailPool_; }

    // Preloads 3, 5, 3 and 6 instances per contestant of the match, one per frame.
    void Awake() override;
    void Start() override;

private:
    // `make`, then the built object's T bound to the match's managers.
    template <class T>
    engine::Template Bound(engine::Template make);

    PoolDef def_;
    const ArenaServices* services_ = nullptr;
    std::unique_ptr<engine::ComponentPool<SnowBall>> snowballPool_;
    std::unique_ptr<ParticleForPool::Pool> crashEffectPool_;
    std::unique_ptr<ParticleForPool::Pool> blowEffectPool_;
    std::unique_ptr<TrailForPool::Pool> wheelTrailPool_;
};
