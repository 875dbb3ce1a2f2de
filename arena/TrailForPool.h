// A pooled ski trail: follows an anchor while attached, stays where it is once cast off and returns
// to its pool after a while. Trails show again at every Game start and all return at Result end.
// It is worn by one model at a time: `wearer` is cleared when it goes back to the pool, so a model
// never reaches a trail that another contestant has rented since. When a part of the field sinks,
// the stretch of trail that lay on it goes too (the newer part after it stays). Main thread only.
#pragma once

#include "engine/pool/ComponentPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class TrailRenderer;
}
class BreakablePart;
class Model;
struct ArenaServices;

class TrailForPool : public engine::Component {
public:
    using Pool = engine::ComponentPool<TrailForPool>;

    TrailForPool() { SetNeeds(NeedsUpdate); }

    Pool* pool = nullptr;  // the pool outlives its trails (PoolManager)
    engine::WeakRef<engine::TrailRenderer> trail;
    engine::WeakRef<engine::GameObject> target;
    engine::WeakRef<Model> wearer;
    float lifetime = 0;
    float deleteTime = 0;
    bool isFirstStart = true;

    // Follows the sinking parts of every field; the pool that builds the trail binds it once.
    void Bind(const ArenaServices& services);
    // Attaches to `anchor` with the given trail time; never returns by itself until cast off.
    void Init(float trailTime, engine::GameObject* anchor, Pool* pool);
    // Cuts loose from the anchor; returns to the pool `deletetime` seconds later.
    void CastOffTrail(float deletetime);

    // How long a segment stays visible, and the width at the anchor (both the renderer's).
    float time() const;
    void SetTime(float seconds);
    float startWidth() const;
    void SetStartWidth(float width);

    void OnEnable() override;
    void Update() override;

private:
    engine::TrailRenderer* Renderer();
    void ReturnToPool();
    // Drops every point up to the newest one that lies on `part`.
    void DropPointsOn(const BreakablePart& part);
};
