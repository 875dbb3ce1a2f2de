/*
 * Runs the engine's clock, main-thread queue and random numbers through a headless app stepped by
 * hand. Hooks and posted jobs run only as frames are stepped, so each test injects work, steps
 * frames and then reads the static Time or its own counters. That static state belongs to the
 * running app, which is why two apps are made one after the other and not side by side.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessApp.h"

#include <thread>

using namespace engine;

TEST(Time, FixedStepsAreWholeAndCapped) {
    testing_support::HeadlessApp h;
    int steps = 0;
    h.app().AddHook(Phase::FixedUpdate, [&] {
        ++steps;
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    });
    h.Frames(60);  // one second at 60 fps
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 gives 50 whole steps.
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(Time::fixedStepCount(), 50);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    steps = 0;
    h.app().StepFrame(5.0);  // a stall: game time advances by at most a third of a second
    EXPECT_LE(steps, h.app().settings().maxFixedStepsPerFrame);
    // Real time takes the whole stall, 1 + 5 = 6 seconds, although game time is capped.
    EXPECT_NEAR(Time::unscaledTime(), 6.0, 1e-4);
}

// The fixed step is the running app's setting: the loop and Time read the same one value, and the
// next app starts with its own.
TEST(Time, TheFixedStepIsTheRunningAppsSetting) {
    {
        App::Settings settings;
        settings.fixedDeltaTime = 0.01f;
        App app(settings);
        int steps = 0;
        app.AddHook(Phase::FixedUpdate, [&] {
            ++steps;
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
        });
        app.StepFrames(60);
        EXPECT_EQ(steps, 100);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
        // Left at half speed when this app goes away, so the check on the next app fails if the
        // scale leaks.
        Time::SetTimeScale(0.5f);
    }
    testing_support::HeadlessApp h;
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::fixedStepCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "a new app starts a fresh clock";
}

TEST(Time, TimeScaleSlowsGameTimeButNotRealTime) {
    testing_support::HeadlessApp h;
    Time::SetTimeScale(0.5f);
    h.Frames(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
}

TEST(MainThreadQueue, RunsPostsFromOtherThreadsInOrderNextFrame) {
    testing_support::HeadlessApp h;
    std::vector<int> ran;
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) h.app().mainThread().Post([&ran, i] { ran.push_back(i); });
    });
    t.join();
    // The join orders the worker's posts before this read, and with no frame stepped since, none
    // may have run.
    EXPECT_TRUE(ran.empty());
    h.Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(Random, SeedReproducesAndRangesHoldTheirBounds) {
    Random::Seed(42);
    int first[8];
    for (int& v : first) v = Random::Range(-10, 10);
    Random::Seed(42);
    for (int v : first) EXPECT_EQ(Random::Range(-10, 10), v);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-10, 10);
        ASSERT_GE(v, -10);
        // The upper bound of the integer range is exclusive, so -10 to 10 yields at most 9.
        ASSERT_LE(v, 9);
        sawLow |= v == -10;
        sawHigh |= v == 9;
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
