// Every reward flow walked as a person would in the window, headless: F9 opens the developer's
// panel, a tap starts the flow, the stand-in network shows its video, and the reward is granted
// only when the video was watched to its end and closed by its button.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/Loom.h"
#include "config/ConfigManager.h"
#include "content/devtools/AdFlowPanel.h"
#include "content/scene/GameScene.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "flow/StateManager.h"
#include "progression/TournamentManager.h"
#include "progression/UserData.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PointerScript.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempDir.h"

namespace {

using engine::bridge::StandInAdNetwork;

// The parameter is a flow's name and does two jobs: it is the name of the button to tap and the
// start of the panel's status text. The TEST_F tests below share this set-up but have no
// parameter, so neither they nor SetUp may call GetParam.
class WalkFlows : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        dir_.UseAsDataDirectory();
        engine::bridge::StandInAdSettings s;
        s.loadSeconds = 0.02;
        // Long enough to be closed before its end, short enough to be watched in full without
        // slowing the test.
        s.videoSeconds = 0.3;
        s.eventSeconds = 0;
        auto network = std::make_unique<StandInAdNetwork>(s);
        // Kept before ownership passes to the device, because the unique_ptr is empty after the
        // move.
        network_ = network.get();
        engine::bridge::Device::Install(std::move(network));
        server_.SetDefault(testing_support::ScriptedResponse::Ok(
            R"({"configs":[{"adOn":true,"adConfigs":[{"adID":"Baidu","enableReward":true,"enableInterstitial":true,)"
            R"("enableBanner":true,"rewardID":"1","interstitialID":"2","bannerID":"3"}]}]})"));
        Loom::ResetForNewScene();
        engine::EngineOptions o;
        o.headless = true;
        o.sound = false;
        engine_ = engine::Engine::Create(o).engine;
        content::SceneOptions scene;
        scene.configUrl = server_.Url("/config.json");
        content::BuildGameScene(engine_->scene(), scene);
        // Both kinds must be loaded before a test taps anything, as the tests expect the card at
        // once after the tap and don't wait for it.
        ASSERT_TRUE(RunUntil([] { return AdManager::Instance().canShowRewardAd() && AdManager::Instance().canShowFullScreenAd(); }));
        // The key is held for one frame and then released, so the scene sees a single press. Two
        // more frames pass before the panel is looked for.
        engine::Input::InjectKey(engine::Key::F9, true);
        engine_->StepFrames(1);
        engine::Input::InjectKey(engine::Key::F9, false);
        engine_->StepFrames(2);
        panel_ = engine_->scene().FindObjectOfType<content::AdFlowPanel>();
        ASSERT_NE(panel_, nullptr);
    }
    void TearDown() override {
        // The singletons are cleared around the engine's end so that the next test, which builds a
        // new scene in the same process, doesn't meet adverts or services from this one.
        AdManager::Instance().Reset();
        engine_.reset();
        Loom::ResetForNewScene();
        engine::bridge::Device::Reset();
    }
    bool RunUntil(const std::function<bool()>& done) { return testing_support::StepUntil(engine_->app(), done, 30); }
    void Tap(const char* name) {
        engine::GameObject* g = engine_->scene().Find(name);
        ASSERT_NE(g, nullptr) << name;
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (0, 0) and (200,
        // 100) give (100, 50).
        const auto corners = g->GetComponent<engine::RectTransform>()->WorldCorners();
        testing_support::PointerScript(engine_->app()).Tap((corners[0] + corners[2]) * 0.5f);
    }

    testing_support::TempDir dir_;
    testing_support::LoopbackHttpServer server_;
    std::unique_ptr<engine::Engine> engine_;
    StandInAdNetwork* network_ = nullptr;
    content::AdFlowPanel* panel_ = nullptr;
};

TEST_P(WalkFlows, GrantedOnlyAfterAWatchedVideo) {
    const std::string flow = GetParam();
    Tap(flow.c_str());
    ASSERT_EQ(network_->card(), StandInAdNetwork::Card::Video);
    EXPECT_EQ(panel_->status(), flow + ": waiting");
    Tap("Close");  // before the countdown ends
    // Longer than the whole 0.3 s video, so a reward tied to the running time instead of to the
    // close would have shown up by now.
    engine_->StepSeconds(0.5);
    EXPECT_EQ(panel_->status(), flow + ": waiting") << "closing early grants nothing";

    engine_->StepSeconds(AdManager::preloadIntervalSeconds);  // the loop loads the next video
    // The interval alone isn't enough, because loading takes time of its own; the second tap needs
    // a video that is ready.
    ASSERT_TRUE(RunUntil([] { return AdManager::Instance().canShowRewardAd(); }));
    Tap(flow.c_str());
    ASSERT_EQ(network_->card(), StandInAdNetwork::Card::Video);
    ASSERT_TRUE(RunUntil([this] { return network_->videoSecondsLeft() <= 0; }));
    // The countdown has run out but the card is still open: the end of the video by itself must
    // not grant anything.
    EXPECT_EQ(panel_->status(), flow + ": waiting");
    Tap("Close");
    // The grant may take some frames to reach the panel, so it is waited for and not read directly
    // after the tap.
    EXPECT_TRUE(RunUntil([&] { return panel_->status() == flow + ": granted"; })) << panel_->status();
}

// Each string must match both a button's object name and the name the panel writes in its status;
// a flow added to the panel is covered only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Window, WalkFlows, testing::Values("ExtraLife", "DoubleExp", "RouletteSpin", "SkinTrial", "SkipCoolDown"));

TEST_F(WalkFlows, TheInterstitialFollowsAndClosesByItsButton) {
    Tap("Interstitial");
    // The status has already moved on while the card is still up, so this flow, unlike the reward
    // flows, doesn't wait for the advert to be closed.
    EXPECT_EQ(panel_->status(), "Interstitial: went on");
    ASSERT_EQ(network_->card(), StandInAdNetwork::Card::Interstitial);
    Tap("Close");
    EXPECT_EQ(network_->card(), StandInAdNetwork::Card::None);
}

// The ladder's own cool-down skip (not the panel's) is wired to the advert controller in the game
// scene: the stand-in video shows, and only a video watched to its end and closed clears the wait.
TEST_F(WalkFlows, TheLadderCoolDownSkipPlaysTheVideoAndClearsTheWait) {
    TournamentManager* ladder = TournamentManager::Instance();
    ASSERT_NE(ladder, nullptr);
    // Puts the ladder into its cool-down, which the next line confirms; without a wait in force
    // there would be nothing to skip.
    ladder->resetLevel(true);
    ASSERT_TRUE(ladder->isChallengeCD());
    // During the cool-down this call brings up the video, and no panel button is involved.
    ladder->StartGame();
    ASSERT_EQ(network_->card(), StandInAdNetwork::Card::Video);
    ASSERT_TRUE(RunUntil([this] { return network_->videoSecondsLeft() <= 0; }));
    EXPECT_TRUE(ladder->isChallengeCD()) << "nothing before the video is closed";
    Tap("Close");
    EXPECT_TRUE(RunUntil([&] { return !ladder->isChallengeCD(); }));
    // The stored time is checked as well as the answer of isChallengeCD, so the wait has been
    // cleared in the data and has not merely run out.
    EXPECT_EQ(ladder->getData().tournamentResetCDTime, 0);
}

}  // namespace
