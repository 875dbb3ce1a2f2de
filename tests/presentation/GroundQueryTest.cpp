// The field's arithmetic ground query against the physics ray cast it replaces, over a seeded
// autoplay game: at every fixed step, each contestant's own ground probe, the AI's edge probes
// around it and scattered points over the field get the same answer (ground or not, and which
// part) from both, except within a hair of a part's edge or of the probe's ends, where the
// collider's rounded, faceted hull and the exact sector may differ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "arena/BallHolderController.h"
#include "arena/BreakablePart.h"
#include "arena/FieldGround.h"
#include "content/scene/GameScene.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Primitives.h"
#include "tests/support/HeadlessApp.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/StateManager.h"

namespace {

using engine::Vec3;

struct Probe {
    Vec3 origin;
    float length;
};

// How far (in world units) the probe's line lies from any part's rim, and its ground from the
// probe's ends: below the tolerances the two answers may fairly differ.
bool NearAnEdge(const std::vector<GroundSector*>& sectors, const Probe& probe) {
    constexpr float kRim = 0.12f, kEnds = 0.05f;
    for (GroundSector* s : sectors) {
        if (!s->isActiveAndEnabled()) continue;
        const engine::Transform& t = s->transform();
        const bool covered = s->Covers(t.InverseTransformPoint(probe.origin));
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * engine::kPi / 4;
            if (s->Covers(t.InverseTransformPoint(probe.origin + kRim * Vec3{std::sin(a), 0, std::cos(a)})) != covered) return true;
        }
        const float top = t.TransformPoint({0, s->shape.thickness * 0.5f, 0}).y;
        if (std::abs(probe.origin.y - top) < kEnds || std::abs(probe.origin.y - probe.length - top) < kEnds) return true;
    }
    return false;
}

// The part's collider is the convex hull of its sector, which also fills the sliver between the inner
// arc and its chord, over the neighbouring inner part. There the ray may name the ring part where
// the sector (and the eye) names the inner one.
bool InHullSliver(const BreakablePart* part, Vec3 world) {
    const GroundSector* s = part ? part->GetComponent<GroundSector>() : nullptr;
    if (!s || s->shape.innerRadius <= 0) return false;
    const Vec3 local = s->transform().InverseTransformPoint(world);
    const float r = std::hypot(local.x, local.z);
    const float halfSpan = std::abs(s->shape.endAngle - s->shape.startAngle) * 0.5f * engine::kDeg2Rad;
    return r <= s->shape.innerRadius && r >= s->shape.innerRadius * std::cos(halfSpan) - 0.05f;
}

struct Tally {
    long agreedHits = 0, agreedMisses = 0, nearEdge = 0, hullSliver = 0;
    // Probes whose existence question (answered at the first part found) differs from the nearest hit.
    long existenceDiffers = 0;
    std::vector<std::string> disagreements;
};

// Probes around every contestant, like its own ground check and the AI's look-ahead.
void AddContestantProbes(const BallHolderController& c, std::vector<Probe>& out) {
    const Vec3 at = c.transform().position();
    out.push_back({at + Vec3{0, 0.1f, 0}, 0.2f});
    const Vec3 forward = c.transform().forward(), right = c.transform().right();
    const Vec3 p = at + Vec3{0, 0.5f, 0} + 2.0f * forward;
    for (Vec3 d : {forward, -forward, right, -right}) out.push_back({p + 3.0f * d, 1.0f});
}

// Points spread over the field and just beyond it, from a generator of the test's own (the game's
// shared one must not be drawn from, or the match would change).
void AddScatteredProbes(std::uint32_t& seed, std::vector<Probe>& out) {
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 8; ++i) {
        const float angle = next() * 2 * engine::kPi, radius = 14.0f * std::sqrt(next());
        out.push_back({{radius * std::sin(angle), 0.2f + next() * 0.6f, radius * std::cos(angle)}, 1.0f});
    }
}

}  // namespace

// Each kind of part on its own, turned, scaled and raised, over a grid of points: a disc, a narrow
// ring sector, and one wider than a half turn.
TEST(FieldGround, EachPartShapeAgreesWithItsCollider) {
    const engine::RingSectorDef shapes[] = {
        {0, 4, 0, 360, 1.2f, 7}, {4, 12, 10, 55, 1.2f, 2}, {3, 6, 30, 250, 1, 12}, {2, 5, 200, 140, 0.5f, 4}};
    for (const engine::RingSectorDef& shape : shapes) {
        SCOPED_TRACE("sector " + std::to_string(shape.innerRadius) + "-" + std::to_string(shape.outerRadius) + " from " +
                     std::to_string(shape.startAngle) + " to " + std::to_string(shape.endAngle));
        testing_support::HeadlessApp h;
        engine::Layers::Reset();
        const int groundLayer = engine::Layers::Define("FieldCollider");
        engine::PhysicsWorld::AttachTo(h.app(), h.scene());
        engine::GameObject& holder = h.scene().CreateGameObject("field");
        holder.transform().SetLocalScale({0.8f, 1, 0.8f});
        holder.transform().SetLocalEulerAngles({0, 25, 0});
        engine::GameObject& part = h.scene().CreateGameObject("part", &holder.transform());
        part.transform().SetLocalPosition({1, 0.3f, -2});
        part.layer = groundLayer;
        std::vector<Vec3> points;
        for (const auto& v : engine::Primitives::RingSector(shape)->vertices()) points.push_back(v.position);
        part.AddComponent<engine::ConvexCollider>().SetPoints(std::move(points));
        auto& sector = part.AddComponent<GroundSector>(shape);
        part.AddComponent<BreakablePart>();
        h.Frames(2);
        const engine::LayerMask mask = engine::Layers::MaskOf(groundLayer);
        long hits = 0, misses = 0;
        for (float x = -14; x <= 14; x += 0.37f)
            for (float z = -14; z <= 14; z += 0.37f) {
                const Probe probe{{x, 2, z}, 3};
                const auto fromShape = FieldGround::Probe(probe.origin, probe.length, mask);
                const auto fromRay = FieldGround::Raycast(probe.origin, probe.length, mask);
                if (fromShape.has_value() == fromRay.has_value()) {
                    ++(fromShape ? hits : misses);
                    if (fromShape) {
                        EXPECT_NEAR(fromShape->distance, fromRay->distance, 0.05f);
                    }
                } else {
                    EXPECT_TRUE(NearAnEdge({&sector}, probe)) << "at (" << x << ", " << z << "): shape "
                                                                << (fromShape ? "ground" : "none");
                }
            }
        EXPECT_GT(hits, 30);
        EXPECT_GT(misses, 100);
        engine::PhysicsWorld::Shutdown();
    }
}

TEST(FieldGround, AgreesWithTheRayCastOverASeededMatch) {
    engine::Log::SetQuiet(true);
    engine::EngineOptions options;
    options.seed = 11;
    options.simulation = true;
    auto engine = engine::Engine::Create(options).engine;
    content::SceneOptions sceneOptions;
    sceneOptions.autoplay = true;
    content::BuildGameScene(engine->scene(), sceneOptions);
    const engine::LayerMask ground = engine::Layers::Mask({"FieldCollider"});

    Tally tally;
    std::uint32_t seed = 99;
    std::vector<Probe> probes;
    std::vector<BallHolderController*> contestants;
    std::vector<GroundSector*> sectors;
    engine->app().AddHook(engine::Phase::FixedUpdate, [&] {
        if (StateManager::current != &StateManager::Game) return;
        probes.clear();
        contestants.clear();
        engine->scene().FindObjectsOfType(contestants);
        for (const BallHolderController* c : contestants) AddContestantProbes(*c, probes);
        AddScatteredProbes(seed, probes);
        sectors.clear();
        engine->scene().FindObjectsOfType(sectors);
        for (const Probe& probe : probes) {
            const auto fromShape = FieldGround::Probe(probe.origin, probe.length, ground);
            const auto fromRay = FieldGround::Raycast(probe.origin, probe.length, ground);
            if (FieldGround::HasGround(probe.origin, probe.length, ground) != fromShape.has_value()) ++tally.existenceDiffers;
            const bool same = fromShape.has_value() == fromRay.has_value() && (!fromShape || fromShape->part == fromRay->part);
            if (same) {
                ++(fromShape ? tally.agreedHits : tally.agreedMisses);
            } else if (fromShape && fromRay && InHullSliver(fromRay->part, probe.origin)) {
                ++tally.hullSliver;
            } else if (NearAnEdge(sectors, probe)) {
                ++tally.nearEdge;
            } else if (tally.disagreements.size() < 10) {
                const Vec3 o = probe.origin;
                tally.disagreements.push_back("at (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ", " +
                                              std::to_string(o.z) + ") down " + std::to_string(probe.length) +
                                              ": shape " + (fromShape ? "ground" : "none") + ", ray " +
                                              (fromRay ? "ground" : "none") + (fromShape && fromRay ? " (another part)" : ""));
            } else {
                tally.disagreements.push_back("…");
            }
        }
    }, std::numeric_limits<int>::min());

    // Two whole matches: both fields' first stages, breaking parts and the falls they cause.
    int matches = 0;
    auto titles = StateManager::Result.OnStart().Subscribe([&] { ++matches; });
    for (int second = 0; second < 400 && matches < 2; ++second) engine->StepSeconds(1);

    EXPECT_GE(matches, 2);
    EXPECT_EQ(tally.existenceDiffers, 0);
    EXPECT_TRUE(tally.disagreements.empty()) << tally.disagreements.size() << " disagreements, first: " << tally.disagreements.front();
    // Both answers occur often, so agreement is not a matter of one answer everywhere.
    EXPECT_GT(tally.agreedHits, 10000);
    EXPECT_GT(tally.agreedMisses, 10000);
    // Few probes fall within the tolerance.
    EXPECT_LT((tally.nearEdge + tally.hullSliver) * 20, tally.agreedHits + tally.agreedMisses)
        << tally.nearEdge << " near an edge, " << tally.hullSliver << " in a hull's sliver";
    std::printf("agreed on ground %ld, on none %ld; near an edge %ld, in a hull's sliver %ld\n", tally.agreedHits,
                tally.agreedMisses, tally.nearEdge, tally.hullSliver);
}
