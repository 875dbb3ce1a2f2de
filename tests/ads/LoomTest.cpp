/*
 * Tests how Loom hands actions over to the main thread. Actions are queued from the test or from
 * worker threads and run only as the headless app steps its frames. Loom's state is static, so the
 * fixture resets it around each test, destroying the app before the second reset.
 */
#include "ads/Loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessApp.h"

namespace {

class LoomTest : public testing::Test {
protected:
    LoomTest() {
        engine::Log::SetQuiet(true);
        Loom::ResetForNewScene();
    }
    ~LoomTest() override {
        app_.reset();
        Loom::ResetForNewScene();
    }
    std::optional<testing_support::HeadlessApp> app_{std::in_place};
};

// "later" is queued first but runs last, since its delay decides. A null action is accepted and
// adds nothing.
TEST_F(LoomTest, ImmediateActionsRunNextFrameAndDelayedOnesWhenDue) {
    ASSERT_NE(Loom::Current(), nullptr);
    EXPECT_EQ(Loom::Current(), Loom::Current());
    std::vector<std::string> ran;
    Loom::QueueOnMainThread([&] { ran.push_back("later"); }, 0.5f);
    Loom::QueueOnMainThread([&] { ran.push_back("a"); });
    Loom::QueueOnMainThread([&] { ran.push_back("b"); });
    Loom::QueueOnMainThread(nullptr);
    // Even a call from the main thread does not run the action on the spot.
    EXPECT_TRUE(ran.empty());
    app_->Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // Stops short of the 0.5 s delay; the next 0.2 s takes the total to about 0.6 s and past it.
    app_->Seconds(0.4);
    EXPECT_EQ(ran.size(), 2u);
    app_->Seconds(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "later"}));
}

TEST_F(LoomTest, AnActionQueuedOnceTheLoomIsGoneIsDroppedAndLogged) {
    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    app_->scene().Destroy(loom->gameObject());
    // The destroyed object is gone only after a frame, so this has to run before anything is
    // queued.
    app_->Frames(1);
    engine::LogCapture log;
    bool ran = false;
    // Joining at once ensures that the queue call has finished before the frames below.
    std::thread([&] { Loom::QueueOnMainThread([&] { ran = true; }); }).join();
    app_->Frames(2);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("Loom: no instance"));
    EXPECT_EQ(Loom::Current(), nullptr) << "no second Loom once the first has gone";
}

TEST_F(LoomTest, ManyThreadsQueuingWhileFramesRunGetEachActionOnceOnTheMainThreadInOrder) {
    ASSERT_NE(Loom::Current(), nullptr);
    constexpr int kThreads = 8, kEach = 400;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Written only by the actions; the main thread alone may touch them.
    std::vector<std::vector<int>> immediate(kThreads), delayed(kThreads);
    int offMain = 0;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            started.fetch_add(1);
            for (int i = 0; i < kEach; ++i) {
                // Builds the action for one number. t and i are copied because the action runs
                // after this iteration has ended, while into refers to a vector of the test body
                // that outlives it.
                auto record = [&, t, i](std::vector<std::vector<int>>& into) {
                    return [&, t, i] {
                        if (std::this_thread::get_id() != mainThread) ++offMain;
                        into[t].push_back(i);
                    };
                };
                // Every third number is delayed: of 0 to 399 that makes 134 delayed and 266
                // immediate actions per thread.
                if (i % 3 == 0)
                    Loom::QueueOnMainThread(record(delayed), 0.05f);
                else
                    Loom::QueueOnMainThread(record(immediate));
                if (i % 50 == 0) std::this_thread::yield();
            }
        });
    }
    auto total = [&] {
        std::size_t n = 0;
        for (int t = 0; t < kThreads; ++t) n += immediate[t].size() + delayed[t].size();
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Frames run while the workers are still queuing, so adding and draining overlap. The totals
    // need no lock because the actions write on this same thread.
    while (started.load() < kThreads || total() < static_cast<std::size_t>(kThreads * kEach)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        app_->Frames(1);
    }
    for (auto& th : threads) th.join();
    // All actions have arrived by now; the extra time would reveal one that runs a second time.
    app_->Seconds(0.2);
    EXPECT_EQ(offMain, 0);
    // Order is checked per thread and per kind. How the threads interleave is left open.
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> wantImmediate, wantDelayed;
        for (int i = 0; i < kEach; ++i) (i % 3 == 0 ? wantDelayed : wantImmediate).push_back(i);
        EXPECT_EQ(immediate[t], wantImmediate) << "thread " << t;
        EXPECT_EQ(delayed[t], wantDelayed) << "thread " << t;
    }
}

}  // namespace
