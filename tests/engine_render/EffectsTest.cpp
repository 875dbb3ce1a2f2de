// Trails and particle systems over game time, and the geometry they hand to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;

namespace {

class TrailTest : public RenderFixture {
protected:
    TrailRenderer& AddTrail(float seconds) {
        auto& t = app.scene().CreateGameObject("Trail").AddComponent<TrailRenderer>();
        t.time = seconds;
        t.minVertexDistance = 0.05f;
        return t;
    }
    // Moves the trail 0.1 along x every frame for `frames` frames.
    void Drive(TrailRenderer& t, int frames) {
        for (int i = 0; i < frames; ++i) {
            t.transform().Translate({0.1f, 0, 0}, Space::World);
            app.Frames(1);
        }
    }
};

TEST_F(TrailTest, PointsExpireAfterTheTrailTime) {
    AddCamera({0, 10, -10}, {45, 0, 0});
    auto& trail = AddTrail(0.5f);
    Drive(trail, 60);  // one second of movement
    // Half a second of points at one per frame, give or take the frame on the boundary.
    EXPECT_NEAR(trail.positionCount(), 30, 1);
    for (int i = 0; i < trail.positionCount(); ++i) EXPECT_LE(trail.GetAge(i), 0.5f + 1e-4f);
    EXPECT_NEAR(trail.GetPosition(trail.positionCount() - 1).x, 6.0f, 1e-3f);

    const auto& items = frame().items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, nullptr);
    EXPECT_EQ(items[0].triangleCount(), static_cast<std::uint32_t>(2 * (trail.positionCount() - 1)));

    trail.emitting = false;
    app.Seconds(0.55);
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_EQ(stats().drawCalls, 0);
}

TEST_F(TrailTest, ZeroTimeKeepsNothingAndWidthFollowsAge) {
    AddCamera({0, 10, -10}, {45, 0, 0});
    auto& trail = AddTrail(0);
    Drive(trail, 10);
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_EQ(stats().drawCalls, 0);

    trail.time = 5;  // shown again, as a landing contestant's tracks are
    trail.startWidth = 0.4f;
    trail.endWidth = 0;
    trail.alignment = TrailAlignment::Ground;
    trail.groundOffset = 0;
    Drive(trail, 10);
    EXPECT_EQ(trail.positionCount(), 10);
    // Ground ribbons lie flat; the newest point is nearly full width, the oldest narrower.
    const auto& v = frame().dynamicVertices;
    ASSERT_GE(v.size(), 4u);
    const float oldest = Distance(v[0].position, v[1].position);
    const float newest = Distance(v[v.size() - 2].position, v[v.size() - 1].position);
    EXPECT_NEAR(newest, 0.4f, 1e-3f);
    EXPECT_LT(oldest, newest);
    for (const Vertex& vertex : v) EXPECT_NEAR(vertex.position.y, 0, 1e-5f);

    trail.gameObject().SetActive(false);
    EXPECT_EQ(trail.positionCount(), 0);  // a pooled trail comes back without old tracks
}

// The colour leaves startColor as 1 - (1 - t)^power of the age fraction t: linear at 1, and at 3
// a point a fifth of the way through its life has already lost half of its alpha.
TEST_F(TrailTest, ColourFadesWithAgeAtTheFadePower) {
    AddCamera({0, 10, -10}, {45, 0, 0});
    auto& trail = AddTrail(1.0f);
    trail.startColor = {1, 1, 1, 1};
    trail.endColor = {1, 1, 1, 0};
    for (float power : {1.0f, 3.0f}) {
        trail.colorFadePower = power;
        Drive(trail, 60);
        const auto& v = frame().dynamicVertices;
        ASSERT_EQ(v.size(), static_cast<std::size_t>(2 * trail.positionCount()));
        for (int i = 0; i < trail.positionCount(); ++i) {
            const float t = std::clamp(trail.GetAge(i) / trail.time, 0.0f, 1.0f);
            EXPECT_NEAR(v[2 * static_cast<std::size_t>(i)].color.a, std::pow(1 - t, power), 0.02f)
                << "power " << power << ", age fraction " << t;
        }
    }
}

class ParticleTest : public RenderFixture {
protected:
    ParticleSystem& AddSystem() {
        auto& p = app.scene().CreateGameObject("Effect").AddComponent<ParticleSystem>();
        p.startLifetime = {10, 10};
        p.startSpeed = {0, 0};
        return p;
    }
};

TEST_F(ParticleTest, RateAndBurstsEmitTheRightCounts) {
    auto& p = AddSystem();
    p.rateOverTime = 10;
    p.duration = 1;
    p.bursts = {{0, 5}, {0.5f, 3}};
    app.Seconds(1.0);
    EXPECT_EQ(p.particleCount(), 10 + 5 + 3);
    app.Seconds(1.0);  // the next cycle fires the bursts once more
    EXPECT_EQ(p.particleCount(), 2 * 18);
    EXPECT_TRUE(p.isPlaying());

    p.maxParticles = 40;
    app.Seconds(1.0);
    EXPECT_EQ(p.particleCount(), 40);
}

TEST_F(ParticleTest, OneShotEffectEndsAndRestartsFromTheTop) {
    auto& p = AddSystem();
    p.looping = false;
    p.rateOverTime = 0;
    p.duration = 0.5f;
    p.startLifetime = {0.3f, 0.3f};
    p.bursts = {{0, 12}};
    app.Frames(1);
    EXPECT_EQ(p.particleCount(), 12);
    app.Seconds(0.4);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isPlaying());  // the cycle runs to its end
    app.Seconds(0.2);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());

    p.Restart();
    app.Frames(1);
    EXPECT_EQ(p.particleCount(), 12);
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 12);  // live particles finish
    p.Stop(StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, MotionGravityAndSimulationSpace) {
    auto& world = AddSystem();
    world.playOnAwake = false;
    world.Stop(StopBehavior::StopEmittingAndClear);
    world.shape = ParticleShape::Cone;
    world.shapeAngle = 0;
    world.shapeRadius = 0;
    world.startSpeed = {2, 2};
    world.gravityModifier = 1;
    world.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    world.Emit(1);
    world.Simulate(0.5f);
    const Vec3 p = world.particles()[0].position;
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, -9.81f * 0.5f * 0.5f, 1e-3f);  // one step of semi-implicit Euler

    world.gameObject().SetActive(false);
    auto& local = AddSystem();
    local.Stop(StopBehavior::StopEmittingAndClear);
    local.simulationSpace = SimulationSpace::Local;
    local.shape = ParticleShape::Sphere;
    local.shapeRadius = 0;
    local.Emit(3);
    local.transform().SetPosition({5, 0, 0});
    AddCamera({0, 0, -10});
    app.Frames(1);
    // Local particles ride along with their transform: the flake centres are at the new spot.
    const auto& v = frame().dynamicVertices;
    ASSERT_EQ(v.size(), 7u * 3);
    EXPECT_NEAR(Distance(v[0].position, {5, 0, 0}), 0, 1e-4f);
    EXPECT_EQ(stats().drawCalls, 1);
    EXPECT_EQ(stats().triangles, 18);
}

TEST_F(ParticleTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    auto& p = AddSystem();
    p.rateOverTime = 30;
    app.Seconds(0.5);
    EXPECT_GT(p.particleCount(), 0);
    p.gameObject().SetActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    p.gameObject().SetActive(true);
    EXPECT_TRUE(p.isPlaying());
}

}  // namespace
