/*
 * Exercises the event streams: a subject hands values to its subscribers, a reactive property adds
 * a current value, and delay, frame timer and merge build new streams from these. Handlers append
 * to a list or counter, which is then compared with the expected order. A subscription lasts until
 * it is disposed or goes out of scope, so the tests keep each one in a variable. The timers
 * advance only when the headless app steps its frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Timers.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

TEST(Subject, DeliversInSubscriptionOrderAndStopsAtDispose) {
    Subject<int> s;
    std::vector<std::string> log;
    Subscription a = s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    Subscription b = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    a.Dispose();
    s.OnNext(2);
    { Subscription scoped = s.Subscribe([&] { log.push_back("c"); }); }
    s.OnNext(3);
    // No "c" appears because that subscription ended with its block, before the 3 was sent.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "b3"}));
}

// What a subscriber does during a delivery, and what the others see.
struct ReentrancyCase {
    const char* name;
    std::vector<std::string> expected;
};

class SubjectReentrancy : public ::testing::TestWithParam<ReentrancyCase> {};

TEST_P(SubjectReentrancy, DeliveryStaysConsistent) {
    Subject<int> s;
    std::vector<std::string> log;
    // Declared ahead of the handlers, which dispose or assign them by reference while a delivery
    // is under way.
    Subscription first, second, late;
    std::string mode = GetParam().name;
    first = s.Subscribe([&](int v) {
        log.push_back("first" + std::to_string(v));
        if (mode == "unsubscribe-later" && v == 1) second.Dispose();
        if (mode == "subscribe-during" && v == 1)
            late = s.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); });
        // The check for 1 keeps the nested publish from calling itself again when the 2 arrives
        // here.
        if (mode == "publish-nested" && v == 1) s.OnNext(2);
        if (mode == "unsubscribe-self" && v == 1) first.Dispose();
    });
    second = s.Subscribe([&](int v) { log.push_back("second" + std::to_string(v)); });
    s.OnNext(1);
    // The 1 sets off the action; the 3 shows which subscribers are left afterwards.
    s.OnNext(3);
    EXPECT_EQ(log, GetParam().expected);
}

// A subscriber disposed before its turn misses even the value being delivered, and one added
// during a delivery starts with the next value. One that removes itself doesn't make the following
// subscriber miss its turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectReentrancy,
    ::testing::Values(
        ReentrancyCase{"unsubscribe-later", {"first1", "first3"}},
        ReentrancyCase{"subscribe-during", {"first1", "second1", "first3", "second3", "late3"}},
        // The nested publish completes before the outer one continues.
        ReentrancyCase{"publish-nested", {"first1", "first2", "second2", "second1", "first3", "second3"}},
        ReentrancyCase{"unsubscribe-self", {"first1", "second1", "second3"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the dashes are replaced.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == '-') c = '_';
        return n;
    });

TEST(Subject, SubscriberMayDestroyTheSubjectDuringDelivery) {
    auto s = std::make_unique<Subject<>>();
    int calls = 0;
    Subscription a = s->Subscribe([&] {
        ++calls;
        // The subject dies inside its own OnNext. The second subscriber is still called, so the
        // delivery can't depend on the subject staying alive.
        s.reset();
    });
    Subscription b = s->Subscribe([&] { ++calls; });
    s->OnNext();
    EXPECT_EQ(calls, 2);
    a.Dispose();  // the subject is gone: disposing is harmless
}

TEST(ReactiveProperty, DeliversCurrentValueThenOnlyChanges) {
    ReactiveProperty<int> p(5);
    std::vector<int> seen;
    Subscription s = p.Subscribe([&](int v) { seen.push_back(v); });
    p = 5;
    p = 6;
    p = 6;
    p.SetValueAndForceNotify(6);
    // The 5 comes from subscribing and the first 6 from the change. Setting an equal value is
    // silent, and the last 6 is the forced one.
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 6}));
}

TEST(Timers, DelayCountsGameSecondsAndFrameTimerCountsFrames) {
    testing_support::HeadlessApp h;
    Subject<> source;
    int delayed = 0, framed = 0;
    Subscription d = rx::Delay(source.AsObservable(), 1.0).Subscribe([&] { ++delayed; });
    Subscription f = rx::TimerFrames(2).Subscribe([&] { ++framed; });
    source.OnNext();
    h.Frames(1);
    EXPECT_EQ(framed, 0);
    h.Frames(1);
    EXPECT_EQ(framed, 1);
    Time::SetTimeScale(0.5f);
    // About 0.17 s of game time on top of two short frames stays well below the delay of 1 s.
    h.app().StepFrame(1.0);  // 0.333 s of game time at most per frame, halved
    EXPECT_EQ(delayed, 0);
    Time::SetTimeScale(1.0f);
    h.Seconds(1.0);
    EXPECT_EQ(delayed, 1);
    // Two more seconds show that both timers fire once and don't repeat.
    h.Seconds(2.0);
    EXPECT_EQ(framed, 1);
    EXPECT_EQ(delayed, 1);
}

TEST(Timers, DisposingADelayCancelsPendingValues) {
    testing_support::HeadlessApp h;
    Subject<int> source;
    std::vector<int> got;
    Subscription d = rx::Delay(source.AsObservable(), 0.5).Subscribe([&](int v) { got.push_back(v); });
    source.OnNext(1);
    h.Seconds(0.6);
    source.OnNext(2);
    // The 2 is still waiting for its half second here, and disposing drops it.
    d.Dispose();
    h.Seconds(1.0);
    EXPECT_EQ(got, std::vector<int>{1});
}

TEST(Merge, ForwardsBothSources) {
    Subject<int> a, b;
    std::vector<int> got;
    Subscription m = rx::Merge(a.AsObservable(), b.AsObservable()).Subscribe([&](int v) { got.push_back(v); });
    a.OnNext(1);
    b.OnNext(2);
    m.Dispose();
    // Disposing the merged subscription must also let go of its sources, so this 3 goes nowhere.
    a.OnNext(3);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}
