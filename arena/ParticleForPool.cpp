/*
 * Plays a pooled particle effect for a set time, optionally following an object, then returns
 * itself to the pool given to Play.
 */
#include "arena/ParticleForPool.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "flow/StateManager.h"

void ParticleForPool::OnEnable() {
    // A pooled object is enabled at every reuse, so the guard keeps the Title subscription single.
    if (!isFirstStart) return;
    isFirstStart = false;
    if (particles.empty())
        if (auto* system = GetComponentInChildren<engine::ParticleSystem>(true)) particles.emplace_back(system);
    Own(StateManager::Title.OnStart().Subscribe([this] {
        // An inactive effect is skipped, as it may already be back in the pool.
        if (pool && gameObject().activeInHierarchy()) pool->Return(*this);
    }));
}

void ParticleForPool::Play(float seconds, Pool* returnPool, engine::GameObject* follow) {
    time = 0;
    deleteTime = seconds;
    pool = returnPool;
    target = follow;
    for (const auto& ref : particles) {
        if (engine::ParticleSystem* system = ref.Get()) {
            // Clears particles left from the previous use.
            system->Stop(engine::StopBehavior::StopEmittingAndClear);
            system->Play();
        }
    }
}

void ParticleForPool::Update() {
    if (time > deleteTime && pool) {
        pool->Return(*this);
        return;
    }
    time += engine::Time::deltaTime();
    if (engine::GameObject* t = target.Get()) transform().SetPosition(t->transform().position());
}
