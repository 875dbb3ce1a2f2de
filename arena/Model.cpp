/*
 * Ties a figure to its contestant and manages the trails it leaves. After RegisterController, a
 * jump or a death leaves the worn trails behind and rents hidden ones, a landing makes those
 * visible, and a kill widens them. A trail counts as worn only while its wearer points back at
 * this figure, so every use goes through WornTrails, which weeds out the others. PutAway undoes
 * the registration.
 */
#include "arena/Model.h"

#include "arena/BallHolderController.h"
#include "arena/TrailForPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"

namespace {
// Trails are invisible (time 0) while attached until the contestant lands or play starts.
constexpr float kHiddenTrailTime = 0;
constexpr float kVisibleTrailTime = 5;
constexpr float kCastOffSeconds = 6;
}  // namespace

void Model::Awake() {
    if (!renderer) renderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

engine::MeshRenderer* Model::Renderer() const { return renderer.Get(); }

// Appends to `trails` without touching what is already worn; CastOffTrail empties the list before
// calling this.
void Model::AttachFreshTrails(float width, float trailTime) {
    if (!trailPool) return;
    TrailForPool::Pool& pool = *trailPool;
    for (const auto& anchorRef : trailAnchors) {
        engine::GameObject* anchor = anchorRef.Get();
        if (!anchor) continue;
        TrailForPool& trail = pool.Rent();
        trail.transform().SetPosition(anchor->transform().position());
        trail.SetStartWidth(width);
        if (engine::TrailRenderer* line = trail.trail.Get()) {
            line->startColor = trailColor;
            line->endColor = {trailColor.r, trailColor.g, trailColor.b, 0};
        }
        trail.Init(trailTime, anchor, &pool);
        trail.wearer = *this;
        trails.emplace_back(trail);
    }
}

void Model::SetColor(engine::Color color) {
    AttachFreshTrails(trailWidth, kHiddenTrailTime);
    SetBodyColor(color);
}

void Model::SetBodyColor(engine::Color color) {
    engine::MeshRenderer* r = Renderer();
    if (r && canChangeColor && bodyMaterialIndex < r->materialCount()) r->material(bodyMaterialIndex).SetColor(color);
}

engine::Color Model::GetColor() const {
    engine::MeshRenderer* r = Renderer();
    if (!r || bodyMaterialIndex >= r->materialCount() || !r->sharedMaterial(bodyMaterialIndex)) return {0, 0, 0, 1};
    return r->sharedMaterial(bodyMaterialIndex)->color();
}

// A width of 0.1 on a contestant at scale 1.5 gives 0.15; without a contestant the scale counts as
// 1.
float Model::ScaledTrailWidth() const {
    BallHolderController* c = controller.Get();
    return trailWidth * (c ? c->transform().localScale().x : 1.0f);
}

void Model::RegisterController(BallHolderController& holder) {
    controller = holder;
    // Room for a set of worn trails now, as the contestant is made, rather than at its first landing.
    trails.reserve(trailAnchors.size());
    worn_.reserve(trailAnchors.size());
    transform().SetParent(&holder.transform(), false);
    // Cleared first, so registering again, with the same or another contestant, never leaves two
    // sets of handlers running.
    controllerSubscriptions_.Clear();
    controllerSubscriptions_.Add(holder.OnJumping.Subscribe([this](engine::Vec3 push) { CastOffTrail(push); }));
    controllerSubscriptions_.Add(holder.OnLanding.Subscribe([this] { ReactiveTrail(); }));
    controllerSubscriptions_.Add(holder.OnDead.Subscribe([this] { CastOffTrail(); }));
    // Worn trails took their width when they were attached, so a kill sets it anew from the
    // contestant's scale at that moment.
    controllerSubscriptions_.Add(holder.OnKillPlayer.Subscribe([this](int) {
        const float width = ScaledTrailWidth();
        for (TrailForPool* trail : WornTrails()) trail->SetStartWidth(width);
    }));
    holder.model = this;
}

void Model::CastOffTrail(engine::Vec3 /*blowDir*/) { CastOffTrail(); }

const std::vector<TrailForPool*>& Model::WornTrails() {
    std::erase_if(trails, [this](const engine::WeakRef<TrailForPool>& t) {
        const TrailForPool* trail = t.Get();
        return !trail || trail->wearer.Get() != this;
    });
    // The one list is refilled by every call, so a caller must finish with it before anything
    // calls WornTrails again.
    worn_.clear();
    for (const auto& t : trails) worn_.push_back(t.Get());
    return worn_;
}

void Model::CastOffTrail() {
    for (TrailForPool* trail : WornTrails()) {
        trail->CastOffTrail(kCastOffSeconds);
        // With the wearer cleared, later width and time changes of this figure no longer reach the
        // tracks left behind.
        trail->wearer.Reset();
    }
    trails.clear();
    AttachFreshTrails(ScaledTrailWidth(), kHiddenTrailTime);
}

void Model::PutAway() {
    for (TrailForPool* trail : WornTrails()) {
        // Passes 0 where a jump passes 6 seconds, and attaches nothing new, since the figure is
        // leaving play.
        trail->CastOffTrail(0);
        trail->wearer.Reset();
    }
    trails.clear();
    controllerSubscriptions_.Clear();
    controller.Reset();
}

void Model::ReactiveTrail() {
    for (TrailForPool* trail : WornTrails()) trail->SetTime(kVisibleTrailTime);
}

engine::Vec3 Model::HeadPosition() const {
    if (engine::GameObject* head = headAnchor.Get()) return head->transform().position();
    return transform().position();
}
