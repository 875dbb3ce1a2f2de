// The paths a player's rewards take through the running game, driven by taps: the roulette's
// slices against their labels and odds and the slice the wheel rests on, double experience and
// when the interstitial follows, every button of the result, roulette and ladder screens reaching
// its state, the return to the ladder after a ladder match, and the analytics events each path
// sends, pinned as data.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arena/GameRuleController.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/NullDevice.h"
#include "engine/ui/Text.h"
#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/TournamentManager.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"
#include "screens/RewardFlows.h"
#include "screens/RouletteUI.h"
#include "screens/ScreenText.h"
#include "tests/screens/ScreenFixture.h"

using S = StateManager;

namespace {

// What reaches the analytics service: each event's name, with its parameters as "name{k=v}".
class SentEvents final : public engine::bridge::NullAnalytics {
public:
    explicit SentEvents(std::shared_ptr<std::vector<std::string>> sent) : sent_(std::move(sent)) {}
    void onEvent(const std::string& name, const std::string&, const Parameters& parameters) override {
        std::string line = name;
        for (const auto& [key, value] : parameters) line += "{" + key + "=" + value + "}";
        sent_->push_back(line);
    }

private:
    std::shared_ptr<std::vector<std::string>> sent_;
};

// The game scene with every reward video answered as the test says (watched to its end, or none
// ready), the flows asked for recorded, and the analytics events recorded.
class RewardPaths : public GameScreens {
protected:
    RewardPaths() {
        engine::bridge::Device::Install(std::make_unique<SentEvents>(events));
        Videos(true);
    }
    ~RewardPaths() override { engine::bridge::Device::Reset(); }

    void Videos(bool watched) {
        using Action = screens::RewardFlows::Action;
        auto answer = [this, watched](const std::string& flow) {
            return [this, watched, flow](Action success, Action failure) {
                asked.push_back(flow);
                if (Action& a = watched ? success : failure) a();
            };
        };
        screens::RewardFlows& flows = services().rewards;
        flows.ShowRewardWhenGetExtendLife = answer("life");
        flows.ShowRewardWhenDoubleExp = answer("double");
        flows.ShowRewardBeforeSpineRoulette = answer("roulette");
        flows.ShowRewardAd = [answer](Action success, Action failure, const std::string& from) { answer(from)(success, failure); };
        flows.ShowIntersticialWhenGameEnd = [this](Action action) {
            ++interstitials;
            if (action) action();
        };
        services().tournament.showRewardAd = [answer](Action success, Action failure, std::string_view from) {
            answer(std::string(from))(success, failure);
        };
    }

    // Starts a match and loses it in last place; true on the result screen.
    bool LoseToResult() {
        Tap("StartButton");
        return StepTo(S::Game, 10) && LoseMatch();
    }
    // The player goes out first, as the match rules see it; true on the result screen.
    bool LoseMatch() {
        services().rules.LosePlayer(player());
        if (S::current == &S::Game) S::Game.ShiftTo(S::LosePlayer);
        return StepTo(S::Result, 4);
    }
    // Back on the title (or the ladder), the rank-up celebration and then the new skin (the first
    // win unlocks one) are closed by their buttons.
    void ClosePopups() {
        Seconds(0.3);
        if (Shown("RankUpPopup")) Tap("RankUpCloseButton");
        Seconds(0.5);
        if (Shown("NewSkinPopup")) Tap("CloseButton");
        Seconds(0.5);
    }
    // The result's buttons have popped in (the continue button 2.3 s after the screen opened).
    void ButtonsIn() { Seconds(2.8); }
    RouletteUI& Wheel() { return *scene().FindObjectOfType<RouletteUI>(true); }
    bool Shown(const std::string& name) { return Named(name).activeInHierarchy(); }
    std::string Worn() {
        const User::Skin* skin = services().skins.currentSkin;
        return skin ? skin->Name : "Unknown";
    }

    std::vector<std::string> asked;
    int interstitials = 0;
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

// The experience a slice pays after a match that earned `earned`, read from its label: "xN" pays
// the match N - 1 times more, the extra life none.
int LabelledExp(const RewardData& r, int earned) {
    return r.subText.starts_with("x") ? (std::stoi(r.subText.substr(1)) - 1) * earned : 0;
}
int LabelledLives(const RewardData& r) { return r.text == "额外生命" ? 1 : 0; }

TEST_F(RewardPaths, EachRouletteSlicePaysWhatItReadsAtItsOdds) {
    ASSERT_TRUE(WinToResult());
    const std::vector<RewardData>& wheel = Wheel().rewards;
    struct Slice {
        const char* text;
        const char* subText;
        float odds;
    };
    const Slice want[] = {{"额外生命", "", 0.2f}, {"经验", "x2", 0.3f}, {"经验", "x3", 0.2f}, {"经验", "x2", 0.3f}};
    ASSERT_EQ(wheel.size(), std::size(want));
    float start = 0;
    for (std::size_t i = 0; i < wheel.size(); ++i) {
        EXPECT_EQ(wheel[i].text, want[i].text) << i;
        EXPECT_EQ(wheel[i].subText, want[i].subText) << i;
        EXPECT_FLOAT_EQ(wheel[i].probability, want[i].odds) << i;
        EXPECT_FLOAT_EQ(wheel[i].accumulationProb, start) << i;
        start += wheel[i].probability;
    }
    EXPECT_NEAR(start, 1.0f, 1e-6f) << "the slices cover the wheel";

    ScoreManager& score = services().score;
    const int earned = score.currentExp();
    ASSERT_EQ(earned, 110);
    for (const RewardData& r : wheel) {
        const int exp = score.Exp(), lives = player().LifeCount;
        r.action();
        EXPECT_EQ(score.Exp() - exp, LabelledExp(r, earned)) << r.text << r.subText;
        EXPECT_EQ(player().LifeCount - lives, LabelledLives(r)) << r.text << r.subText;
    }
}

// Spin after spin (each re-spin a watched video), the wheel pays the slice under the pointer and
// names it on the reward panel; the end button leads back to the title.
TEST_F(RewardPaths, TheWheelPaysTheSliceItComesToRestOn) {
    ASSERT_TRUE(WinToResult());
    ButtonsIn();
    Tap("RewardRouletteButton");
    ASSERT_EQ(S::current, &S::RouletteUI);
    EXPECT_EQ(asked, std::vector<std::string>{"roulette"});
    Seconds(1.3);
    ScoreManager& score = services().score;
    const int earned = score.currentExp();
    std::vector<int> landed(Wheel().rewards.size());
    for (int spin = 0; spin < 8; ++spin) {
        const int exp = score.Exp(), lives = player().LifeCount;
        Tap(spin == 0 ? "StartSpinButton" : "ReSpinButton");
        Seconds(8.6);
        const std::vector<RewardData>& wheel = Wheel().rewards;
        const float rest = std::fmod(Wheel().angle(), 360.0f) / 360.0f;
        std::size_t under = 0;
        while (under + 1 < wheel.size() && rest >= wheel[under + 1].accumulationProb) ++under;
        const RewardData& r = wheel[under];
        ++landed[under];
        EXPECT_EQ(score.Exp() - exp, LabelledExp(r, earned)) << "spin " << spin << " rests on slice " << under;
        EXPECT_EQ(player().LifeCount - lives, LabelledLives(r)) << "spin " << spin << " rests on slice " << under;
        const std::string named = screens::Tr(r.subText) + (r.subText.empty() ? "" : " ") + screens::Tr(r.text);
        EXPECT_EQ(Named("RewardViewName").GetComponent<engine::Text>()->text, named) << "spin " << spin;
        EXPECT_FALSE(Shown("ReSpinButton")) << "the re-spin button waits 2.2 s";
        Seconds(2.3);
        EXPECT_TRUE(Shown("ReSpinButton"));
        // The end button stays from the spin before: a player may leave while the wheel turns.
        EXPECT_EQ(Shown("EndButton"), spin > 0) << "the first end button waits another second";
        Seconds(1.1);
        EXPECT_TRUE(Shown("EndButton"));
    }
    EXPECT_GT(landed[0], 0) << "eight spins of seed 3 include the extra life";
    EXPECT_EQ(asked.size(), 8u) << "the first spin is free, each re-spin a video";
    Tap("EndButton");
    EXPECT_TRUE(StepTo(S::Title, 1));
}

// The title offers the extra life while the player holds none; a watched video grants exactly one,
// from the title's offer or from the panel that asks after two failures.
TEST_F(RewardPaths, TheExtraLifeIsOfferedWithoutOneAndGrantedForAWatchedVideo) {
    ASSERT_EQ(player().LifeCount, 0);
    ASSERT_TRUE(Shown("PreviousRewardButton"));
    Tap("PreviousRewardButton");
    EXPECT_EQ(asked, std::vector<std::string>{"life"});
    EXPECT_EQ(player().LifeCount, 1);
    EXPECT_FALSE(Shown("PreviousRewardButton"));

    player().LifeCount = 0;
    services().score.SetContinuousFailTimes(2);
    Tap("StartButton");
    ASSERT_TRUE(Shown("confirmPanel"));
    Tap("AdStartButton");
    EXPECT_EQ(asked.back(), "HomePromptLife");
    EXPECT_EQ(player().LifeCount, 1);
    EXPECT_TRUE(StepTo(S::Matching, 1));
}

TEST_F(RewardPaths, WithoutAVideoTheResultButtonsChangeNothingAndContinueStillLeads) {
    Videos(false);
    ASSERT_TRUE(LoseToResult());
    // The roulette button pops in 1.7 s after the screen opens, the continue button 0.6 s later.
    const std::pair<double, std::pair<bool, bool>> times[] = {{1.6, {false, false}}, {0.2, {true, false}}, {0.6, {true, true}}};
    for (auto [wait, shown] : times) {
        Seconds(wait);
        EXPECT_EQ(Shown("RewardRouletteButton"), shown.first) << wait;
        EXPECT_EQ(Shown("ContinueButton"), shown.second) << wait;
    }
    ScoreManager& score = services().score;
    const int exp = score.Exp();
    Tap("doubleExpButton");
    Tap("RewardRouletteButton");
    EXPECT_EQ(asked, (std::vector<std::string>{"double", "roulette"}));
    EXPECT_EQ(S::current, &S::Result);
    EXPECT_EQ(score.Exp(), exp);
    EXPECT_TRUE(Shown("doubleExpButton"));
    Tap("ContinueButton");
    EXPECT_EQ(interstitials, 1);
    EXPECT_TRUE(StepTo(S::Title, 1));
}

struct DoubleCase {
    const char* name;
    bool watched;
    int interstitials;
};

class DoubleExperience : public RewardPaths, public testing::WithParamInterface<DoubleCase> {};

// A watched double-experience video grants the match's experience again and spares the player the
// interstitial; without one, continue brings the interstitial.
TEST_P(DoubleExperience, GrantsTheMatchAgainAndDecidesTheInterstitial) {
    ASSERT_TRUE(LoseToResult());
    ButtonsIn();
    ScoreManager& score = services().score;
    const int earned = score.currentExp(), exp = score.Exp();
    ASSERT_EQ(earned, ScoreManager::CalcExp(0, 10));
    if (GetParam().watched) Tap("doubleExpButton");
    EXPECT_EQ(score.Exp(), exp + (GetParam().watched ? earned : 0));
    EXPECT_EQ(Shown("doubleExpButton"), !GetParam().watched);
    Tap("ContinueButton");
    EXPECT_EQ(interstitials, GetParam().interstitials);
    EXPECT_TRUE(StepTo(S::Title, 1));
    // The next match's result asks again.
    interstitials = 0;
    ASSERT_TRUE(LoseToResult());
    ButtonsIn();
    Tap("ContinueButton");
    EXPECT_EQ(interstitials, 1) << "a video watched last match spares only that match";
}

INSTANTIATE_TEST_SUITE_P(RewardPaths, DoubleExperience,
                         testing::Values(DoubleCase{"Watched", true, 0}, DoubleCase{"NotWatched", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ladder match from the ladder's start button: won, the result goes back through the title
// straight to the ladder one level up; lost, to the ladder at the bottom with its cool-down. The
// events are the ladder's names.
TEST_F(RewardPaths, ALadderMatchReturnsToTheLadder) {
    S::Title.ShiftTo(S::Tournament);  // the title's button shows only with a served configuration
    ASSERT_EQ(S::current, &S::Tournament);
    Seconds(0.5);
    events->clear();
    Tap("startButton");
    ASSERT_TRUE(StepTo(S::Game, 10));
    EXPECT_TRUE(services().rules.isTournament);
    for (const auto& enemy : services().rules.ActiveEnemies())
        if (BallHolderController* e = enemy.Get()) services().score.AddPlayerToOrder(*e);
    services().score.AddPlayerToOrder(player());
    S::Game.ShiftTo(S::Success);
    ASSERT_TRUE(StepTo(S::Result, 4));
    ButtonsIn();
    Tap("ContinueButton");
    EXPECT_TRUE(StepTo(S::Tournament, 1)) << "back to the ladder, not left at the title";
    EXPECT_EQ(services().users.Data().currentTournamentLevel, 1);
    EXPECT_EQ(*events, (std::vector<std::string>{"TournamentStartGame_0", "Tournament_GameStart{skinName=" + Worn() + "}",
                                                 "Tournament1_GameOver", "Tournament1_Win", "showComment"}));

    ClosePopups();
    events->clear();
    Tap("startButton");
    ASSERT_TRUE(StepTo(S::Game, 10));
    ASSERT_TRUE(LoseMatch());
    ButtonsIn();
    Tap("ContinueButton");
    EXPECT_TRUE(StepTo(S::Tournament, 1));
    EXPECT_EQ(services().users.Data().currentTournamentLevel, 0);
    EXPECT_TRUE(Shown("adStartButton")) << "the cool-down offers the video start";
    EXPECT_FALSE(Shown("startButton"));
    EXPECT_EQ(*events, (std::vector<std::string>{"TournamentStartGame_1", "Tournament_GameStart{skinName=" + Worn() + "}",
                                                 "Tournament0_GameOver", "Tournament0_Fail"}));

    // The video start skips the cool-down (once the rank-up the match's experience earned is closed).
    ClosePopups();
    Tap("adStartButton");
    EXPECT_TRUE(StepTo(S::Matching, 1));
    EXPECT_EQ(asked.back(), "TournamentClearCD");
    EXPECT_EQ(services().users.Data().tournamentResetCDTime, 0);
}

TEST_F(RewardPaths, TheLadderBackButtonLeadsToTheTitleAsAnOrdinaryPlayer) {
    S::Title.ShiftTo(S::Tournament);  // the title's button shows only with a served configuration
    ASSERT_EQ(S::current, &S::Tournament);
    Seconds(0.5);
    Tap("TournamentBackButton");
    EXPECT_EQ(S::current, &S::Title);
    EXPECT_FALSE(services().rules.isTournament);
    events->clear();
    ASSERT_TRUE(WinToResult());
    EXPECT_EQ(events->front(), "GameStart{skinName=" + Worn() + "}");
}

// Selecting the shown skin on the skin screen wears it, goes back to the title and says which.
TEST_F(RewardPaths, SelectingASkinSendsItsName) {
    Tap("SkinButton");
    ASSERT_EQ(S::current, &S::SkinUI);
    Seconds(0.5);
    events->clear();
    Tap("SelectSkinButton");
    EXPECT_EQ(S::current, &S::Title);
    EXPECT_EQ(*events, std::vector<std::string>{"SelectSkin{skinName=" + Worn() + "}"});
}

}  // namespace
