/*
 * Drives coroutine sequences, tweens and a component pool through a headless app whose frames are
 * stepped by hand, and checks easing curves and the InlineFunction wrapper directly. A test starts
 * some work, advances a number of frames or seconds, then reads logs, counters or transforms. A
 * frame lasts 1/60 s, so expected values follow from frame counts, with a tolerance of about a
 * frame where a value is read in mid-motion. Callbacks write to locals of the test, which must
 * outlive the work that refers to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/pool/ComponentPool.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

namespace {
Sequence Child(std::vector<std::string>& log) {
    log.push_back("child begins");
    co_await wait::frames(1);
    log.push_back("child ends");
}

// The log grows between waits, so its length tells how far the coroutine has come. Both parameters
// are references and the coroutine keeps just those: the caller's log and flag must outlive it.
Sequence Script(std::vector<std::string>& log, bool& flag) {
    log.push_back("start");
    co_await wait::seconds(1.0);
    log.push_back("after 1 game second");
    co_await wait::real_seconds(1.0);
    log.push_back("after 1 real second");
    co_await Child(log);
    co_await wait::until([&] { return flag; });
    log.push_back("flag");
    co_await wait::end_of_frame();
    log.push_back("end of frame");
}
}  // namespace

TEST(Sequence, WaitsInGameTimeRealTimeFramesAndConditions) {
    testing_support::HeadlessApp h;
    std::vector<std::string> log;
    bool flag = false;
    Time::SetTimeScale(0.5f);
    SequenceHandle s = Sequences::Start(Script(log, flag));
    EXPECT_EQ(log, std::vector<std::string>{"start"});  // runs at once up to the first wait
    h.Frames(100);                                     // 1.67 s real, 0.83 s game
    EXPECT_EQ(log.size(), 1u);
    // 121 frames are 2.017 s real and, at half speed, 1.008 s game, just past the wait. The
    // real-time wait starts counting from here, so it cannot have ended yet.
    h.Frames(21);  // game time passes 1 s
    ASSERT_EQ(log.size(), 2u);
    Time::SetTimeScale(0.0f);  // real-time waits go on while the game is paused
    h.Frames(61);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "after 1 real second");
    EXPECT_EQ(log[3], "child begins");
    h.Frames(3);
    EXPECT_EQ(log.back(), "child ends");
    flag = true;
    // One frame is enough for both remaining waits: the condition is seen to hold, "flag" is
    // logged, and the end of that same frame resumes the coroutine for its last line.
    h.Frames(1);
    EXPECT_EQ(log.back(), "end of frame");
    EXPECT_FALSE(s.running());
}

namespace {
class Owner : public Component {};

// Counts before it waits, so n also rises on the run up to the first wait. The loop has no exit:
// the sequence has to be stopped from outside.
Sequence Count(int& n) {
    for (;;) {
        ++n;
        co_await wait::frames(1);
    }
}
}  // namespace

TEST(Sequence, StopsWithItsHandleOrItsOwner) {
    testing_support::HeadlessApp h;
    int a = 0, b = 0;
    SequenceHandle sa = Sequences::Start(Count(a));
    GameObject& g = h.scene().CreateGameObject("owner");
    Sequences::Start(g.AddComponent<Owner>(), Count(b));
    h.Frames(3);
    sa.Stop();
    h.scene().Destroy(g);
    // Taken after both stops. From here a must not change at all, while b is allowed one more
    // count, so a destruction that takes effect slightly later still passes. The running count of
    // zero then shows that b's sequence is gone too.
    int a0 = a, b0 = b;
    h.Frames(3);
    EXPECT_EQ(a, a0);
    EXPECT_LE(b, b0 + 1);
    EXPECT_EQ(Sequences::runningCount(), 0u);
}

class EaseEnds : public ::testing::TestWithParam<Ease> {};
// The tolerance demands exact ends: a bare 2^(10(t-1)) gives about 0.00098 at t = 0 and would
// fail, so an exponential curve needs its ends treated separately.
TEST_P(EaseEnds, StartAtZeroAndEndAtOne) {
    EXPECT_NEAR(Evaluate(GetParam(), 0.0f), 0.0f, 1e-5);
    EXPECT_NEAR(Evaluate(GetParam(), 1.0f), 1.0f, 1e-5);
}
INSTANTIATE_TEST_SUITE_P(All, EaseEnds,
                         ::testing::Values(Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                                           Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                                           Ease::InOutCubic, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
                                           Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InBack, Ease::OutBack,
                                           Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                                           Ease::InBounce, Ease::OutBounce, Ease::InOutBounce));

TEST(Ease, ShapesDifferWhereTheyShould) {
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    // An out-bounce lands on the end early and bounces back up short of it, never beyond.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-4f);
    // In the usual formula the second arc is 7.5625 (t - 1.5/2.75)² + 0.75, which at 0.5 is
    // 0.015625 + 0.75. The In form mirrors it as 1 - Out(1 - t), and InOut joins its two halves at
    // 0.5.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-4f);
    for (float t = 0; t <= 1; t += 0.01f) EXPECT_LE(Evaluate(Ease::OutBounce, t), 1.0f + 1e-5f) << t;
    EXPECT_NEAR(Evaluate(Ease::InBounce, 0.5f), 1 - 0.765625f, 1e-4f);
    EXPECT_NEAR(Evaluate(Ease::InOutBounce, 0.5f), 0.5f, 1e-4f);
}

TEST(Tween, MovesFromTheValueAtItsBeginningAfterTheDelay) {
    testing_support::HeadlessApp h;
    GameObject& g = h.scene().CreateGameObject("g");
    bool done = false;
    tween::MoveAxis(g.transform(), 0, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { done = true; });
    g.transform().SetPosition({2, 0, 0});  // before the delay ends: becomes the start value
    h.Seconds(1.0);
    // Half a second went to the delay and half to the one-second move: 2 + 8 × 0.5 = 6. A start
    // value read at creation would give 5. One frame moves x by 0.133, hence the tolerance.
    EXPECT_NEAR(g.transform().position().x, 2 + 8 * 0.5, 0.15);
    h.Seconds(0.6);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(g.transform().position().x, 10.0f);
}

TEST(Tween, LoopsRestartFromTheStartOrComeBackWhenTheyYoyo) {
    testing_support::HeadlessApp h;
    GameObject& restart = h.scene().CreateGameObject("restart");
    GameObject& yoyo = h.scene().CreateGameObject("yoyo");
    int done = 0;
    tween::MoveAxis(restart.transform(), 0, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++done; });
    tween::MoveAxis(yoyo.transform(), 0, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, true);
    h.Seconds(0.75);  // halfway through the second run
    EXPECT_NEAR(restart.transform().position().x, 0.5f, 0.05f);
    EXPECT_NEAR(yoyo.transform().position().x, 0.5f, 0.05f);
    // Now 1.25 s in: the yoyo's two runs ended at 1.0 s, while the other tween is in its third
    // run, due to end at 1.5 s. Its completion has not fired, as it comes once after the last loop
    // and not after each.
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(yoyo.transform().position().x, 0.0f);  // back where it began
    EXPECT_EQ(done, 0);
    h.Seconds(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(restart.transform().position().x, 1.0f);
    Tween endless = Tweens::Float(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).SetLoops(-1);
    h.Frames(3);  // a zero-length endless tween must not hang the frame
    EXPECT_TRUE(endless.active());
    endless.Kill();
}

TEST(Tween, DiesWithItsTargetAndKillCanComplete) {
    testing_support::HeadlessApp h;
    GameObject& g = h.scene().CreateGameObject("g");
    GameObject& k = h.scene().CreateGameObject("k");
    tween::Scale(g.transform(), 3.0f, 1.0f);
    Tween t = tween::Scale(k.transform(), 3.0f, 1.0f);
    h.scene().Destroy(g);
    // No frame has run since the tween was made, so the scale of 3 has to come from Kill(true)
    // applying the end value.
    t.Kill(true);
    EXPECT_FLOAT_EQ(k.transform().localScale().x, 3.0f);
    h.Frames(2);
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

// Finished tweens hand their slot to the next one: an old handle must not reach its successor.
TEST(Tween, AHandleOutlivesItsTweenWithoutReachingTheNextInItsSlot) {
    testing_support::HeadlessApp h;
    float a = 0, b = 0;
    Tween first = Tweens::Float(nullptr, [&a] { return a; }, [&a](float v) { a = v; }, 1.0f, 0.1f);
    h.Seconds(0.2);
    EXPECT_FALSE(first.active());
    Tween second = Tweens::Float(nullptr, [&b] { return b; }, [&b](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // If these calls reached the second tween, Kill(true) would put b at 1 and end it, or the 5 s
    // delay would hold it back. b at about 0.5 after half of its one second rules out both.
    first.Kill(true);
    first.SetDelay(5).SetLoops(-1);
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(second.active());
    h.Seconds(0.5);
    EXPECT_NEAR(b, 0.5f, 0.05f);
}

// A completion may start tweens or end them all while the tweens are being advanced.
TEST(Tween, ACompletionMayStartTweensOrKillThemAll) {
    testing_support::HeadlessApp h;
    float x = 0;
    int started = 0;
    Tweens::Create(nullptr, 0.05f, [] {}, [](float) {}).OnComplete([&] {
        ++started;
        Tweens::Float(nullptr, [&x] { return x; }, [&x](float v) { x = v; }, 2.0f, 0.05f);
    });
    Tween survivor = Tweens::Create(nullptr, 10, [] {}, [](float) {});
    h.Seconds(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(x, 2.0f);
    Tweens::Create(nullptr, 0.05f, [] {}, [](float) {}).OnComplete([] { Tweens::KillAll(); });
    // Made after the killing tween, as survivor was made before it, so KillAll has to work on both
    // sides of the one being advanced.
    Tween later = Tweens::Create(nullptr, 10, [] {}, [](float) {});
    h.Seconds(0.2);
    EXPECT_FALSE(survivor.active());
    EXPECT_FALSE(later.active());
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

// Small callables live inside the wrapper, large ones on the heap; either way they are called,
// moved and destroyed exactly once, and an empty std::function stays empty.
TEST(InlineFunctionTest, KeepsSmallAndLargeCallablesAndDestroysThemOnce) {
    struct Large {
        char bytes[256] = {};
    };
    // Each closure holds a copy of the pointer, so use_count is one plus the number of live
    // closures. The shared int counts calls: the results 11, 12, 3 and 4 are the argument plus the
    // calls so far.
    auto witness = std::make_shared<int>(0);
    {
        InlineFunction<int(int)> small = [witness](int v) { return v + ++*witness; };
        InlineFunction<int(int)> large = [witness, big = Large{}](int v) { return v + big.bytes[0] + ++*witness; };
        EXPECT_EQ(small(10), 11);
        EXPECT_EQ(large(10), 12);
        InlineFunction<int(int)> movedSmall = std::move(small);
        InlineFunction<int(int)> movedLarge;
        movedLarge = std::move(large);
        EXPECT_FALSE(small);
        EXPECT_FALSE(large);
        EXPECT_EQ(movedSmall(0), 3);
        EXPECT_EQ(movedLarge(0), 4);
        EXPECT_EQ(witness.use_count(), 3);
        movedSmall = nullptr;
        EXPECT_EQ(witness.use_count(), 2);
    }
    EXPECT_EQ(witness.use_count(), 1);
    // A std::function that holds nothing is still a callable object, so wrapping it blindly would
    // yield a wrapper that tests true and throws bad_function_call when called.
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    EXPECT_TRUE(InlineFunction<void()>(std::function<void()>([] {})));
}

namespace {
class Ball : public Component {};
GameObject& MakeBall(Scene& s, Transform* parent) {
    GameObject& g = s.CreateGameObject("ball", parent);
    g.AddComponent<Ball>();
    return g;
}
}  // namespace

TEST(ComponentPool, ReusesReturnedInstancesAndPreloadsPerFrame) {
    testing_support::HeadlessApp h;
    GameObject& root = h.scene().CreateGameObject("pool");
    ComponentPool<Ball> pool(MakeBall, &root.transform());
    pool.Preload(*root.AddComponent<Owner>().GetComponent<Owner>(), 5, 2);
    h.Frames(1);
    EXPECT_EQ(pool.createdCount(), 4u);  // 2 at once, 2 in the next frame
    h.Frames(2);
    EXPECT_EQ(pool.createdCount(), 5u);
    std::vector<Ball*> rented;
    for (int i = 0; i < 5; ++i) rented.push_back(&pool.Rent());
    EXPECT_EQ(pool.createdCount(), 5u);
    for (Ball* b : rented) {
        EXPECT_TRUE(b->gameObject().activeInHierarchy());
        pool.Return(*b);
        pool.Return(*b);  // twice is once
    }
    // 5, not 10: a duplicate among the idle ones could hand one ball to two renters. The next five
    // rents need no new instance, and the sixth must build one.
    EXPECT_EQ(pool.idleCount(), 5u);
    for (int i = 0; i < 5; ++i) pool.Rent();
    EXPECT_EQ(pool.createdCount(), 5u);
    pool.Rent();
    EXPECT_EQ(pool.createdCount(), 6u);
}

// The pool outlives its root object: returned instances then wait at the scene root instead of
// under a dangling parent; and a template that builds no T is refused and leaves nothing behind.
TEST(ComponentPool, SurvivesItsRootAndRefusesATemplateWithoutTheComponent) {
    testing_support::HeadlessApp h;
    GameObject* root = &h.scene().CreateGameObject("pool");
    ComponentPool<Ball> pool(MakeBall, &root->transform());
    GameObject& holder = h.scene().CreateGameObject("holder");
    // Rented under another parent, so that destroying the root does not take this ball along.
    Ball& ball = pool.Rent(&holder.transform());
    h.scene().Destroy(*root);
    h.Frames(1);
    pool.Return(ball);
    EXPECT_EQ(ball.transform().parent(), nullptr) << "not the destroyed root";
    EXPECT_FALSE(ball.gameObject().activeSelf());
    EXPECT_EQ(&pool.Rent(), &ball);

    ComponentPool<Ball> wrong([](Scene& s, Transform* parent) -> GameObject& { return s.CreateGameObject("plain", parent); });
    EXPECT_THROW(wrong.Rent(), std::logic_error);
    EXPECT_THROW(wrong.PreloadNow(1), std::logic_error);
    EXPECT_EQ(wrong.createdCount(), 0u);
    // A frame passes before the lookup, which leaves room for a destruction that is carried out
    // during the frame.
    h.Frames(1);
    EXPECT_EQ(h.scene().Find("plain"), nullptr) << "the half-built object is destroyed";
}
