/*
 * Runs the advert managers against a simulated network with short timings, from preload through
 * showing and closing to the callbacks, log lines and saved times that the game sees. The fixture
 * installs the network, keeps a pointer to it for pressing its buttons, and counts what the reward
 * flow reports. Each test starts the network first and then steps frames until a condition holds,
 * because loads and events arrive over later frames.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/VideoAd.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "progression/UserDataManager.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/StepUntil.h"

namespace {

using engine::bridge::StandInAdNetwork;

class StandInNetwork : public ads_test::AdsFixture {
protected:
    void StartNetwork(double fillRate = 1.0) {
        engine::bridge::StandInAdSettings s;
        s.loadSeconds = 0.02;
        s.videoSeconds = 0.2;
        s.eventSeconds = 0;
        s.fillRate = fillRate;
        // The raw pointer is taken before the move, which leaves `owned` null. The device owns the
        // network from then on, and it is installed before Start so that the first preload can
        // already reach it.
        auto owned = std::make_unique<StandInAdNetwork>(s);
        network_ = owned.get();
        engine::bridge::Device::Install(std::move(owned));
        Start(AdsOnDocument());
    }
    bool RewardReady() {
        return RunUntil([] { return AdManager::Instance().canShowRewardAd() && AdManager::Instance().canShowFullScreenAd(); });
    }
    // Starts the double-experience flow; counts the callbacks and the thread they came on.
    void Watch() {
        AdController::Instance()->ShowRewardWhenDoubleExp(
            [this] {
                ++successes_;
                // One callback on another thread turns the flag false for good, so a later call on
                // the right thread cannot hide it.
                onMain_ = onMain_ && std::this_thread::get_id() == main_;
            },
            [this] { ++failures_; });
    }
    void WaitSeconds(double s) { testing_support::StepFor(app_->app(), s); }

    StandInAdNetwork* network_ = nullptr;
    int successes_ = 0, failures_ = 0;
    bool onMain_ = true;
    std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(StandInNetwork, TheBannerTakesItsStripAndAVideoEarnsOnlyWhenWatchedToItsEnd) {
    StartNetwork();
    EXPECT_TRUE(network_->bannerShown());
    ASSERT_TRUE(RewardReady());

    Watch();
    EXPECT_EQ(network_->card(), StandInAdNetwork::Card::Video);
    network_->PressClose();  // before the countdown ends
    WaitSeconds(0.1);
    // Neither counter ever goes down, so a zero sum rules out both kinds of callback at once.
    EXPECT_EQ(successes_ + failures_, 0) << "closing early earns nothing and reports nothing";
    EXPECT_EQ(network_->card(), StandInAdNetwork::Card::None);

    // The next preload of the loop loads another video.
    app_->Seconds(AdManager::preloadIntervalSeconds);
    ASSERT_TRUE(RewardReady());
    Watch();
    ASSERT_TRUE(RunUntil([this] { return network_->videoSecondsLeft() <= 0; }));
    network_->PressClose();
    ASSERT_TRUE(RunUntil([this] { return successes_ == 1; }));
    EXPECT_TRUE(onMain_);
    EXPECT_EQ(failures_, 0);
    EXPECT_TRUE(log_.Contains("DuAd_VideoCompleted"));
}

TEST_F(StandInNetwork, AnInterstitialAfterTheMatchIsCountedAndRecordedWhenClosed) {
    StartNetwork();
    ASSERT_TRUE(RewardReady());
    // Cleared first, so that a value other than 0 later proves that this showing recorded its
    // time.
    UserDataManager::Instance().Data().lastShowInterstitialTime = 0;
    int actions = 0;
    AdController::Instance()->ShowIntersticialWhenGameEnd([&] { ++actions; });
    // The action has already run while the card is still up: the game goes on without waiting for
    // the close.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(network_->card(), StandInAdNetwork::Card::Interstitial);
    network_->PressCard();
    ASSERT_TRUE(RunUntil([this] {
        const auto names = EventNames();
        return std::count(names.begin(), names.end(), "DUInterstitial_Click") == 1;
    }));
    network_->PressClose();
    ASSERT_TRUE(RunUntil([] { return UserDataManager::Instance().GetLastShowInterstitialTime() != 0; }));
    bool shownWithPosition = false;
    for (const auto& e : analytics_->events)
        if (e.name == "DUInterstitial_Show") shownWithPosition = e.parameters == ads_test::RecordingAnalytics::Parameters{{"position", "Roulette"}};
    EXPECT_TRUE(shownWithPosition);
    UserDataManager::Instance().Data().lastShowInterstitialTime = 0;
}

TEST_F(StandInNetwork, AFailedLoadLeavesNothingReadyAndTheNextPreloadTriesAgain) {
    StartNetwork(0.0);
    ASSERT_TRUE(RunUntil([this] { return log_.Contains("DuAd_VideoAdError code:3"); }));
    EXPECT_FALSE(AdManager::Instance().canShowRewardAd());
    EXPECT_TRUE(log_.Contains("AdLoadListener onError codeID:101"));
    app_->Seconds(AdManager::preloadIntervalSeconds);
    // One preload at the start and one after the interval make two, so the failure itself starts
    // no extra attempt.
    EXPECT_EQ(log_.Count("VideoAd.preload"), 2u);
}

TEST_F(StandInNetwork, EventsForAFacadeThatIsGoneDoNothing) {
    StartNetwork();
    int calls = 0;
    {
        VideoAd ad(55);
        ad.SetPlayableCallback([&] { ++calls; });
        ad.LoadAd();
    }
    // The facade died with its load still pending. Waiting 0.1 s, five times the 0.02 s load time,
    // lets the late event arrive.
    WaitSeconds(0.1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
