// The interstitial after a match, walked through the whole game headless: a match is settled, the
// result screen's Continue button is tapped, and the configured condition decides whether the
// stand-in network shows an interstitial. Whatever it decides, and whether or not the condition
// parses, the game goes back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ads/AdManager.h"
#include "ads/Loom.h"
#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "content/scene/GameScene.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "flow/StateManager.h"
#include "content/scene/StoredRecords.h"
#include "progression/ScoreManager.h"
#include "progression/UserDataManager.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PointerScript.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempDir.h"

namespace {

using engine::bridge::StandInAdNetwork;
using S = StateManager;

// One row of the table. The condition is pasted unescaped into the served JSON, so it may hold no
// quotes or backslashes. The name becomes part of the test's name, for which GoogleTest accepts
// only letters, digits and underscores.
struct ConditionCase {
    const char* name;
    const char* condition;
    bool playerWins;
    bool shown;
};
// GoogleTest finds this overload by the argument's type and prints the condition in a failure
// message in place of the struct's raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << '"' << c.condition << '"' << (c.playerWins ? " after a win" : " after a loss"); }

// Every row gets a whole game of its own with a fresh data folder, so counts of games and wins and
// the time of the last interstitial start from nothing and one row can't influence the next.
class MatchEndInterstitial : public testing::TestWithParam<ConditionCase> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        dir_.UseAsDataDirectory();
        // Has to follow the switch of the data folder, so that the progression is read from the
        // empty folder and not from what an earlier test left in memory.
        content::ReloadProgression();
        engine::bridge::Device::Install(std::make_unique<ads_test::RecordingAnalytics>(analytics_));
        engine::bridge::StandInAdSettings s;
        s.loadSeconds = 0.02;
        s.eventSeconds = 0;
        auto network = std::make_unique<StandInAdNetwork>(s);
        // Taken before the move, which leaves the unique_ptr empty. The device owns the network
        // from then on; this pointer only lets the test look at the card on screen.
        network_ = network.get();
        engine::bridge::Device::Install(std::move(network));
        // No rating prompt (a won match reaches the interstitial too) and no tutorial before the match.
        server_.SetDefault(testing_support::ScriptedResponse::Ok(
            R"({"configs":[{"adOn":true,"showComment":false,"tutorialsGameCount":0,"adConfigs":[{"adID":"Baidu","enableInterstitial":true,)"
            R"("interstitialID":"2"}],"interstitialCondition":")" + std::string(GetParam().condition) + "\"}]}"));
        Loom::ResetForNewScene();
        engine::EngineOptions o;
        o.headless = true;
        o.sound = false;
        o.width = 540;
        o.height = 960;
        engine_ = engine::Engine::Create(o).engine;
        content::SceneOptions scene;
        scene.configUrl = server_.Url("/config.json");
        player_ = &content::BuildGameScene(engine_->scene(), scene).player;
        // Waits for the title and also for a loaded interstitial. Without the second part a row
        // that expects an advert could fail because none was ready, and a row that expects none
        // could pass for the same reason.
        ASSERT_TRUE(RunUntil([] { return S::current == &S::Title && AdManager::Instance().canShowFullScreenAd(); }));
    }
    void TearDown() override {
        AdManager::Instance().Reset();
        engine_.reset();
        Loom::ResetForNewScene();
        engine::bridge::Device::Reset();
    }
    bool RunUntil(const std::function<bool()>& done) { return testing_support::StepUntil(engine_->app(), done, 30); }
    void Tap(const char* name) {
        engine::GameObject* g = engine_->scene().Find(name);
        ASSERT_NE(g, nullptr) << name << " is not on screen";
        // Brings the layout up to date before the rectangle is read, so the tap lands where the
        // button is now. A rectangle with x 100 and width 200 is tapped at x 200.
        engine::Ui::LayoutNow();
        const engine::Rect r = g->GetComponent<engine::RectTransform>()->ScreenRect();
        testing_support::PointerScript(engine_->app()).Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    // Starts a match from the title and settles it with the player first or last.
    void PlayMatch(bool playerWins) {
        Tap("StartButton");
        ASSERT_TRUE(RunUntil([] { return S::current == &S::Game; })) << S::current->Name;
        GameRuleController& rules = *GameRuleController::Instance();
        if (playerWins) {
            // `auto` makes this a list of its own, so the loop doesn't walk a container of the
            // rules while LosePlayer takes contestants out of the match. Each entry is a handle
            // that may have become empty, hence the check below.
            const auto enemies = rules.ActiveEnemies();
            for (const auto& enemy : enemies)
                if (BallHolderController* e = enemy.Get()) rules.LosePlayer(*e);
        } else {
            rules.LosePlayer(*player_);
            // A loss is pushed on to the result screen by hand. Each shift is made only from the
            // state it starts in, so a step the flow has already taken by itself is not repeated.
            if (S::current == &S::Game) S::Game.ShiftTo(S::LosePlayer);
            if (S::current == &S::LosePlayer) S::LosePlayer.ShiftTo(S::Result);
        }
        ASSERT_TRUE(RunUntil([] { return S::current == &S::Result; }));
        // Makes sure the match ended as the row asks, since a condition such as win would
        // otherwise be judged on the wrong outcome. Order 1 is first place.
        ASSERT_EQ(ScoreManager::Instance()->playerOrder() == 1, playerWins);
        ASSERT_TRUE(RunUntil([this] { return engine_->scene().Find("ContinueButton") != nullptr; })) << "Continue pops in";
        engine_->StepSeconds(0.5);  // its pop-in has ended
    }
    // Counts the requests the game reported to analytics, which is separate evidence from the card
    // the network displays.
    long ShowRequests() const {
        return std::count_if(analytics_->events.begin(), analytics_->events.end(),
                             [](const auto& e) { return e.name == "Interstitial_ReqeustShow"; });
    }

    testing_support::TempDir dir_;
    std::shared_ptr<ads_test::RecordingAnalytics::Log> analytics_ = std::make_shared<ads_test::RecordingAnalytics::Log>();
    testing_support::LoopbackHttpServer server_;
    std::unique_ptr<engine::Engine> engine_;
    StandInAdNetwork* network_ = nullptr;
    BallHolderController* player_ = nullptr;
};

TEST_P(MatchEndInterstitial, ContinueShowsWhatTheConditionAllowsAndAlwaysGoesBackToTheTitle) {
    const ConditionCase& c = GetParam();
    PlayMatch(c.playerWins);
    // An ASSERT inside PlayMatch leaves only PlayMatch, so the test has to stop here itself before
    // it taps a button that may not exist.
    if (HasFatalFailure()) return;
    Tap("ContinueButton");
    // Read straight after the tap, with no waiting loop, so the return to the title can't depend
    // on the advert being closed.
    EXPECT_EQ(S::current, &S::Title) << "the game goes on behind the advert";
    // Gives a request that comes some frames late time to arrive; a count of 0 read at once would
    // prove little.
    engine_->StepSeconds(0.3);
    EXPECT_EQ(ShowRequests(), c.shown ? 1 : 0);
    if (!c.shown) {
        EXPECT_EQ(network_->card(), StandInAdNetwork::Card::None);
        // The data folder started empty, so 0 means that no show was ever recorded.
        EXPECT_EQ(UserDataManager::Instance().GetLastShowInterstitialTime(), 0);
        return;
    }
    ASSERT_EQ(network_->card(), StandInAdNetwork::Card::Interstitial);
    Tap("Close");
    EXPECT_EQ(network_->card(), StandInAdNetwork::Card::None);
    EXPECT_TRUE(RunUntil([] { return UserDataManager::Instance().GetLastShowInterstitialTime() != 0; }))
        << "a closed interstitial records when it was shown";
    // Runs on after the close to show that closing doesn't set off a second request: the count
    // stays at 1 and the game stays on the title.
    engine_->StepSeconds(0.3);
    EXPECT_EQ(ShowRequests(), 1);
    EXPECT_EQ(S::current, &S::Title);
}

// With a fresh folder, one won match makes totalWin 1, and 1 > 5 is false, so nothing is shown.
// The condition win fails after a loss. In the last row >= has no right-hand value; a condition
// that can't be parsed counts as not met, and the game must still reach the title.
INSTANTIATE_TEST_SUITE_P(Conditions, MatchEndInterstitial,
                         testing::Values(ConditionCase{"AlwaysAfterALoss", "true", false, true},
                                         ConditionCase{"WonLongAfterTheLastOne", "win And lastShowElapsed > 60", true, true},
                                         ConditionCase{"WinOnlyAfterALoss", "win", false, false},
                                         ConditionCase{"TooFewWins", "totalWin > 5", true, false},
                                         ConditionCase{"Unparsable", "totalGames >= Or", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
