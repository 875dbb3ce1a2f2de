/*
 * Takes a field through a match, shrinking it or breaking it part by part, and back to its start.
 * Init has to run before Reset: it numbers the parts and sizes breakSequences_. Reset restores the
 * breakable parts and works out breakPerTime, by which UpdateStatusForBreak turns the timer into
 * steps. A new step starts a BreakSequence, which flashes the part, announces it through
 * OnPartSinking and sinks it with a tween. The handles are kept so that Reset can stop a break
 * under way.
 */
#include "arena/Field.h"

#include <algorithm>
#include <cmath>

#include "arena/BreakablePart.h"
#include "arena/MatchServices.h"
#include "config/GameConfig.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace {
const engine::Color kFlash{1.5f, 0.5f, 0.5f, 2.0f};
const engine::Color kWhite{1, 1, 1, 1};

void SetLayerInTree(engine::GameObject& g, int layer) {
    g.layer = layer;
    for (engine::Transform* child : g.transform().children()) SetLayerInTree(child->gameObject(), layer);
}

engine::MeshRenderer* RendererOf(const BreakablePart& part) { return part.GetComponentInChildren<engine::MeshRenderer>(true); }

constexpr double kFlashSeconds = 0.6;

// One colour step of a breaking part: the first material, and the second when there is one, eased
// (out-quad) from their colours when the step begins to `to` over kFlashSeconds. Stepped by the
// break sequence itself, so a break's flashing takes nothing from the heap.
struct FlashStep {
    engine::WeakRef<engine::MeshRenderer> renderer;
    engine::Color from[2];
    engine::Color to;
    float elapsed = 0;

    static int Slots(const engine::MeshRenderer& r) { return std::min(r.materialCount(), 2); }

    // Takes the current colours as the start, so each step goes on from where the last one ended.
    FlashStep(BreakablePart& part, engine::Color target) : renderer(RendererOf(part)), to(target) {
        if (engine::MeshRenderer* r = renderer.Get())
            for (int i = 0; i < Slots(*r); ++i) from[i] = r->material(i).color();
    }
    void Advance(float dt) {
        const float duration = static_cast<float>(kFlashSeconds);
        if (elapsed >= duration) return;
        elapsed += dt;
        // Capped at 1, so a long frame still lands on the target; halfway, at 0.3 s, out-quad has
        // already covered 0.75 of the change.
        const float p = engine::Evaluate(engine::Ease::OutQuad, std::min(elapsed / duration, 1.0f));
        if (engine::MeshRenderer* r = renderer.Get())
            for (int i = 0; i < Slots(*r); ++i) r->material(i).SetColor(from[i] + (to - from[i]) * p);
    }
};
}  // namespace

BreakablePart* Field::MainPart() const { return mainPart_.Get(); }

const std::vector<engine::WeakRef<engine::GameObject>>& Field::SpawnPoints() {
    if (!spawnPointsBuilt_) {
        // The list is built once, so SpawnPointParent and its children must be in place by the
        // first call.
        spawnPointsBuilt_ = true;
        if (engine::GameObject* parent = SpawnPointParent.Get())
            for (engine::Transform* child : parent->transform().children()) spawnPoints_.emplace_back(child->gameObject());
    }
    return spawnPoints_;
}

void Field::Init() {
    engine::GameObject* parent = BreakablePartParent.Get();
    BreakableParts.clear();
    if (!parent) return;
    const auto& children = parent->transform().children();
    const int n = static_cast<int>(children.size());
    // Children are numbered from last to first, and child 0 is left out as the main part: of four
    // children, the fourth gets index 0, the third 1, the second 2.
    for (int c = n - 1, next = 0; c >= 1; --c) {
        BreakablePart* part = children[c]->gameObject().GetComponent<BreakablePart>();
        if (!part) continue;
        part->index = next++;
        part->field = this;
        BreakableParts.emplace_back(part);
    }
    if (n > 0) mainPart_ = children[0]->gameObject().GetComponent<BreakablePart>();
    breakSequences_.assign(n, engine::SequenceHandle{});
}

BreakablePart* Field::GetPartByIndex(int index) const {
    if (index < 0 || index >= BreakablePartCount()) return nullptr;
    return BreakableParts[index].Get();
}

void Field::Reset() {
    transform().SetLocalScale(engine::vec3::one);
    const int ground = engine::Layers::Define("FieldCollider");
    for (const auto& ref : BreakableParts) {
        BreakablePart* part = ref.Get();
        if (!part) continue;
        part->breaked = false;
        // A sinking tween still running would pull the part down again after the next line.
        engine::Tweens::KillOf(part->gameObject());
        part->transform().SetLocalPosition(engine::vec3::zero);
        part->transform().SetLocalRotation(engine::IdentityQuat());
        SetLayerInTree(part->gameObject(), ground);
        if (engine::MeshRenderer* renderer = RendererOf(*part))
            for (int i = 0; i < renderer->materialCount(); ++i) renderer->material(i).SetColor(kWhite);
    }
    timer = 0;
    // With 60 s and 5 parts the interval is 12 s; 0 marks a field with nothing to break.
    breakPerTime = BreakableParts.empty() ? 0 : timeOfOnePlay / static_cast<float>(BreakableParts.size());
    for (auto& sequence : breakSequences_) {
        sequence.Stop();
        sequence = engine::SequenceHandle{};
    }
    currentIndex = 0;
}

void Field::UpdateStatus() {
    engine::Vec3 scale = transform().localScale();
    if (scale.x < 0.25f) return;
    // The sides would lose 1 over timeOfOnePlay; as they stop just below 0.25, a 60 s play shrinks
    // the field for about 45 s.
    const float shrink = engine::Time::deltaTime() / timeOfOnePlay;
    scale.x -= shrink;
    scale.z -= shrink;
    transform().SetLocalScale(scale);
}

void Field::UpdateStatusForBreak() {
    timer += engine::Time::deltaTime();
    if (breakPerTime <= 0) return;
    const int step = static_cast<int>(std::floor(timer / breakPerTime));
    if (step >= BreakablePartCount()) return;
    if (currentIndex < step) {
        // With 12 s per part, step 1 begins at 12 s and breaks part 0, so the field stays whole
        // for the first interval.
        if (BreakablePart* part = GetPartByIndex(step - 1)) {
            const std::size_t slot = static_cast<std::size_t>(step - 1);
            if (slot < breakSequences_.size()) breakSequences_[slot] = engine::Sequences::Start(*part, BreakSequence(*part));
        }
    }
    currentIndex = step;
}

engine::Sequence Field::BreakSequence(BreakablePart& part) {
    const GameConfig* config = match_->LoadedConfig();
    // Off the FieldCollider layer, the contestants' ground check no longer finds the part; this
    // also applies while no config is loaded.
    if (!config || config->aiAvoidBreakpart) SetLayerInTree(part.gameObject(), engine::Layers::kDefault);
    part.breaked = true;
    // Four flashes, each kFlashSeconds of game time as wait::seconds counts it, the colour stepped
    // every frame on the way.
    for (const engine::Color color : {kFlash, kWhite, kFlash, kWhite}) {
        FlashStep flash(part, color);
        flash.Advance(engine::Time::deltaTime());
        const double end = engine::Time::timeAsDouble() + kFlashSeconds;
        for (;;) {
            co_await engine::wait::frames(1);
            flash.Advance(engine::Time::deltaTime());
            if (engine::Time::timeAsDouble() + 1e-9 >= end) break;
        }
    }
    OnPartSinking.OnNext(&part);
    // The sequence ends after about 2.4 s of flashing, but the tween runs 4 s more, so Reset has
    // to kill it separately.
    engine::tween::MoveLocalAxis(part.transform(), 1, -20, 4).SetEase(engine::Ease::InQuad);
    const std::size_t slot = static_cast<std::size_t>(part.index);
    if (slot < breakSequences_.size()) breakSequences_[slot] = engine::SequenceHandle{};
}
