/*
 * Builds the whole engine without a window and checks that one half-second run moves a body, draws
 * it and records a sound. Everything happens twice, with the first engine destroyed at the end of
 * its round, so state left behind by one engine would show up in the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"

using namespace engine;

// The assembled headless engine runs physics, rendering and sound together, and can be made again.
TEST(Engine, HeadlessEngineStepsPhysicsAndCountsTheFrame) {
    for (int round = 0; round < 2; ++round) {
        auto made = Engine::Create(EngineOptions{});
        ASSERT_TRUE(made.engine) << made.error;
        Engine& e = *made.engine;
        ASSERT_TRUE(e.headless());
        GameObject& cam = e.scene().CreateGameObject("camera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 2, -10});
        GameObject& ball = e.scene().CreateGameObject("ball");
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<MeshRenderer>(Primitives::Sphere(), Material::Create());
        ball.transform().SetPosition({0, 5, 0});
        e.StepSeconds(0.5);
        // Starting at 5 with a gravity near 9.8, half a second of fall covers about 1.2, leaving
        // the ball near 3.8.
        EXPECT_LT(ball.transform().position().y, 4.0f);
        EXPECT_GE(e.graphics().lastFrame().drawCalls, 1);
        ASSERT_NE(e.recordedAudio(), nullptr);
        Audio::PlayOneShot(AudioClip::FromSamples(std::vector<float>(100, 0.1f), 44100, "tick"));
        // Still exactly 1 in the second round, so a new engine must start with an empty recording.
        EXPECT_EQ(e.recordedAudio()->Count("tick"), 1u);
    }
}
