#include "arena/Field.h"

#include <algorithm>
#include <cmath>

#include "arena/BreakablePart.h"
#include "arena/MatchServices.h"
#include "config/GameConfig.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace {
const engine::Color kFlash{1.5f, 0.5f, 0.5f, 2.0f};
const engine::Color kWhite{1, 1, 1, 1};

void SetLayerInTree(engine::GameObject& g, int layer) {
    g.layer = layer;
    for (engine::Transform* child : g.transform().children()) SetLayerInTree(child->gameObject(), layer);
}

engine::MeshRenderer* RendererOf(const BreakablePart& part) { return part.GetComponentInChildren<engine::MeshRenderer>(true); }

// Animates the first material, and the second when there is one, to `color`.
void FlashTo(BreakablePart& part, engine::Color color, float seconds) {
    engine::MeshRenderer* renderer = RendererOf(part);
    if (!renderer) return;
    const int slots = std::min(renderer->materialCount(), 2);
    for (int i = 0; i < slots; ++i) {
        engine::WeakRef<engine::MeshRenderer> ref(renderer);
        engine::Tweens::ColorTo(
            &part.gameObject(),
            [ref, i] { return ref ? ref->material(i).color() : kWhite; },
            [ref, i](engine::Color c) {
                if (ref) ref->material(i).SetColor(c);
            },
            color, seconds);
    }
}
}  // namespace

BreakablePart* Field::MainPart() const { return mainPart_.Get(); }

const std::vector<engine::WeakRef<engine::GameObject>>& Field::SpawnPoints() {
    if (!spawnPointsBuilt_) {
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
        engine::Tweens::KillOf(part->gameObject());
        part->transform().SetLocalPosition(engine::vec3::zero);
        part->transform().SetLocalRotation(engine::IdentityQuat());
        SetLayerInTree(part->gameObject(), ground);
        if (engine::MeshRenderer* renderer = RendererOf(*part))
            for (int i = 0; i < renderer->materialCount(); ++i) renderer->material(i).SetColor(kWhite);
    }
    timer = 0;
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
        if (BreakablePart* part = GetPartByIndex(step - 1)) {
            const std::size_t slot = static_cast<std::size_t>(step - 1);
            if (slot < breakSequences_.size()) breakSequences_[slot] = engine::Sequences::Start(*part, BreakSequence(*part));
        }
    }
    currentIndex = step;
}

engine::Sequence Field::BreakSequence(BreakablePart& part) {
    const GameConfig* config = MatchServices::LoadedConfig();
    if (!config || config->aiAvoidBreakpart) SetLayerInTree(part.gameObject(), engine::Layers::kDefault);
    part.breaked = true;
    FlashTo(part, kFlash, 0.6f);
    co_await engine::wait::seconds(0.6);
    FlashTo(part, kWhite, 0.6f);
    co_await engine::wait::seconds(0.6);
    FlashTo(part, kFlash, 0.6f);
    co_await engine::wait::seconds(0.6);
    FlashTo(part, kWhite, 0.6f);
    co_await engine::wait::seconds(0.6);
    OnPartSinking.OnNext(&part);
    engine::tween::MoveLocalAxis(part.transform(), 1, -20, 4).SetEase(engine::Ease::InQuad);
    const std::size_t slot = static_cast<std::size_t>(part.index);
    if (slot < breakSequences_.size()) breakSequences_[slot] = engine::SequenceHandle{};
}
