/*
 * Takes a pooled trail from Init, which attaches it, through CastOffTrail, which starts its
 * countdown, to ReturnToPool. Update counts lifetime and moves the trail to its anchor; Result end
 * returns it as well. Bind lets sinking field parts cut away the points lying on them.
 */
#include "arena/TrailForPool.h"

#include "arena/ArenaServices.h"
#include "arena/BreakablePart.h"
#include "arena/Field.h"
#include "arena/FieldGround.h"
#include "arena/FieldManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/render/TrailRenderer.h"
#include "flow/StateManager.h"

namespace {
constexpr float kNever = 100000000.0f;
constexpr float kVisibleSeconds = 5;
}  // namespace

engine::TrailRenderer* TrailForPool::Renderer() {
    if (!trail) trail = GetComponentInChildren<engine::TrailRenderer>(true);
    return trail.Get();
}

// Reads the cached link without looking it up, so it gives 0 until Renderer() has found one; Init
// makes that call first.
float TrailForPool::time() const {
    const engine::TrailRenderer* r = trail.Get();
    return r ? r->time : 0;
}
void TrailForPool::SetTime(float seconds) {
    if (engine::TrailRenderer* r = Renderer()) r->time = seconds;
}
float TrailForPool::startWidth() const {
    const engine::TrailRenderer* r = trail.Get();
    return r ? r->startWidth : 0;
}
void TrailForPool::SetStartWidth(float width) {
    if (engine::TrailRenderer* r = Renderer()) r->startWidth = width;
}

void TrailForPool::ReturnToPool() {
    SetTime(0);
    wearer.Reset();
    target.Reset();
    // Result end also reaches trails already in the pool; the active check keeps them from being
    // returned twice.
    if (pool && gameObject().activeInHierarchy()) pool->Return(*this);
}

void TrailForPool::OnEnable() {
    if (!isFirstStart) return;
    isFirstStart = false;
    Own(StateManager::Result.OnEnd().Subscribe([this] { ReturnToPool(); }));
    Own(StateManager::Game.OnStart().Subscribe([this] { SetTime(kVisibleSeconds); }));
}

void TrailForPool::Bind(const ArenaServices& services) {
    for (const auto& ref : services.fields.stages)
        if (Field* field = ref.Get())
            Own(field->OnPartSinking.Subscribe([this](BreakablePart* part) {
                if (part && gameObject().activeInHierarchy()) DropPointsOn(*part);
            }));
}

void TrailForPool::Init(float trailTime, engine::GameObject* anchor, Pool* returnPool) {
    Renderer();
    deleteTime = kNever;
    SetTime(trailTime);
    lifetime = 0;
    pool = returnPool;
    target = anchor;
}

// The count restarts because lifetime has been running since Init; with 2, the trail goes back
// once more than 2 seconds have passed.
void TrailForPool::CastOffTrail(float deletetime) {
    target.Reset();
    deleteTime = deletetime;
    lifetime = 0;
}

// Index 0 is the oldest point, so the search runs from the newest back. If point 6 of 10 is the
// newest on the part, points 0 to 6 are dropped and 7 to 9 stay.
void TrailForPool::DropPointsOn(const BreakablePart& part) {
    engine::TrailRenderer* r = Renderer();
    if (!r) return;
    for (int i = r->positionCount() - 1; i >= 0; --i) {
        const engine::Vec3 p = r->GetPosition(i);
        const auto hit = FieldGround::Probe(p + engine::Vec3{0, 0.5f, 0}, 1.0f, engine::Layers::kAll);
        if (hit && hit->part == &part) {
            r->DropOldest(i + 1);
            return;
        }
    }
}

void TrailForPool::Update() {
    if (lifetime > deleteTime) {
        ReturnToPool();
        return;
    }
    lifetime += engine::Time::deltaTime();
    if (engine::GameObject* t = target.Get()) transform().SetPosition(t->transform().position());
}
