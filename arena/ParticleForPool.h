// A pooled particle effect: played for a while at a point or following a transform, then returned to
// its pool by itself. Every effect returns at Title start. Main thread only.
#pragma once

#include <vector>

#include "engine/pool/ComponentPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class ParticleSystem;
}

class ParticleForPool : public engine::Component {
public:
    using Pool = engine::ComponentPool<ParticleForPool>;

    ParticleForPool() { SetNeeds(NeedsUpdate); }

    // The pool it returns to; none until first played. The pool outlives its effects (PoolManager).
    Pool* pool = nullptr;
    std::vector<engine::WeakRef<engine::ParticleSystem>> particles;
    engine::WeakRef<engine::GameObject> target;
    float time = 0;
    float deleteTime = 0;
    bool isFirstStart = true;

    // Restarts every particle system; returns to `pool` after `deleteTime` seconds.
    void Play(float deleteTime, Pool* pool, engine::GameObject* target);

    void OnEnable() override;
    void Update() override;
};
