/*
 * Checks AdController against a fake ad network whose call log the tests read and whose listener
 * they fire by hand. StartWithNetwork starts the application with ads on, puts the fake in place
 * and clears the logs; Run then starts one reward flow with callbacks that count successes and
 * failures. The tests compare those counters, the analytics events and the network calls.
 * Parameterised suites cover the reward flows by outcome, and the interstitial condition both as a
 * bare expression and through a finished match.
 */
#include <gtest/gtest.h>

#include "ads/AdButton.h"
#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "config/Lang.h"
#include "config/Utils.h"
#include "progression/UserDataManager.h"
#include "tests/ads/AdsFixture.h"
#include "tests/ads/FakeAdapter.h"

namespace {

using ads_test::FakeAdapter;
using ads_test::FakeAdapterLog;

// The first three flows have AdController methods of their own; the last two go through
// ShowRewardAd with a name.
enum class Flow { ExtendLife, Roulette, DoubleExp, TournamentClearCD, TryNewSkinHome };
// NotReady means the fake has no video to show; the others name the listener event the test fires
// after the show. OutcomeName depends on this order.
enum class Outcome { NotReady, Watched, Error, Dismissed, Completed };

// preloads tells whether starting the flow is expected to make the network preload a reward video.
struct FlowCase {
    Flow flow;
    const char* event;
    bool preloads;
};

// For the two flows that pass a name, the event is "ClickReward_" followed by that name:
// "TournamentClearCD" gives "ClickReward_TournamentClearCD".
const FlowCase kFlows[] = {
    {Flow::ExtendLife, "ClickReward_HomeLife", true},
    {Flow::Roulette, "ClickReward_ResultReward", true},
    {Flow::DoubleExp, "ClickReward_DoubleExp", true},
    {Flow::TournamentClearCD, "ClickReward_TournamentClearCD", false},
    {Flow::TryNewSkinHome, "ClickReward_TryNewSkin_Home", false},
};

class AdControllerFixture : public ads_test::AdsFixture {
protected:
    // Ads on, with the fan-out replaced by one fake network.
    void StartWithNetwork(bool ready, const std::string& extra = "") {
        Start(AdsOnDocument(extra));
        auto composite = std::make_unique<CompositeAdManager>();
        // Both advert kinds are enabled, so the same setup serves the reward and the interstitial
        // tests.
        AdConfig entry;
        entry.enableReward = entry.enableInterstitial = true;
        composite->Add(std::make_unique<FakeAdapter>("net", network_, ready), entry);
        AdManager::Instance().UseAdapter(std::move(composite));
        // Drops what start-up and the adapter swap recorded, so that exact comparisons see just
        // the test's own actions.
        network_->calls.clear();
        analytics_->events.clear();
    }

    // Needs a running scene with an AdController, so a Start has to come first. The counters are
    // not cleared here: a test that runs two flows sees the sum of both.
    void Run(Flow flow) {
        AdController& c = *AdController::Instance();
        auto ok = [this] { ++successes_; };
        auto fail = [this] { ++failures_; };
        switch (flow) {
            case Flow::ExtendLife: c.ShowRewardWhenGetExtendLife(ok, fail); break;
            case Flow::Roulette: c.ShowRewardBeforeSpineRoulette(ok, fail); break;
            case Flow::DoubleExp: c.ShowRewardWhenDoubleExp(ok, fail); break;
            case Flow::TournamentClearCD: c.ShowRewardAd(ok, fail, "TournamentClearCD"); break;
            case Flow::TryNewSkinHome: c.ShowRewardAd(ok, fail, "TryNewSkin_Home"); break;
        }
    }

    // Shared with the adapter, so the log stays readable after the adapter has moved into
    // AdManager.
    std::shared_ptr<FakeAdapterLog> network_ = std::make_shared<FakeAdapterLog>();
    int successes_ = 0, failures_ = 0;
};

std::string OutcomeName(Outcome o) {
    // Indexed by the enum's value, so a new Outcome needs its name at the same position.
    static const char* names[] = {"NotReady", "Watched", "Error", "Dismissed", "Completed"};
    return names[static_cast<int>(o)];
}

class RewardFlow : public AdControllerFixture, public testing::WithParamInterface<std::tuple<FlowCase, Outcome>> {};

TEST_P(RewardFlow, SendsItsEventsAndCallsBackOnlyAsTheVideoEnds) {
    const auto& [flow, outcome] = GetParam();
    StartWithNetwork(outcome != Outcome::NotReady);
    std::vector<std::string> notices;
    engine::Subscription s = AdController::OnShowMessage.Subscribe([&](const std::string& t) { notices.push_back(t); });
    Run(flow.flow);

    // Without a video the flow ends at the notice and neither callback runs, so a caller must not
    // wait for an answer.
    if (outcome == Outcome::NotReady) {
        EXPECT_EQ(EventNames(), (std::vector<std::string>{flow.event, "ClickReward_NotAvailable"}));
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_TRUE(network_->calls.empty());
        EXPECT_EQ(successes_ + failures_, 0);
        return;
    }
    EXPECT_EQ(EventNames(), (std::vector<std::string>{flow.event, "RewardVideo_ReqeustShow"}));
    EXPECT_TRUE(notices.empty());
    // ASSERT rather than EXPECT: the lines below read calls[0] and the listener, which must not
    // happen when they are absent.
    ASSERT_FALSE(network_->calls.empty());
    EXPECT_EQ(network_->calls[0], std::string("net:showReward:") + flow.event);  // the event doubles as the position key
    ASSERT_TRUE(network_->lastShowListener);
    EXPECT_EQ(successes_ + failures_, 0) << "nothing before the network answers";
    AdShowListener& l = *network_->lastShowListener;
    switch (outcome) {
        case Outcome::Watched: l.onClose("101"); break;
        case Outcome::Error: l.onError("101", ""); break;
        case Outcome::Dismissed: l.onDissmiss("101"); break;
        case Outcome::Completed: l.onComplete("101"); break;
        case Outcome::NotReady: break;
    }
    // Success hangs on onClose. onComplete alone counts as neither success nor failure, while
    // onError and onDissmiss both count as failure.
    EXPECT_EQ(successes_, outcome == Outcome::Watched ? 1 : 0);
    EXPECT_EQ(failures_, outcome == Outcome::Error || outcome == Outcome::Dismissed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AdController, RewardFlow,
                         testing::Combine(testing::ValuesIn(kFlows),
                                          testing::Values(Outcome::NotReady, Outcome::Watched, Outcome::Error, Outcome::Dismissed,
                                                          Outcome::Completed)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique. Event plus outcome meets both, as in
                             // "ClickReward_HomeLife_Watched", over the 5 x 5 = 25 combinations.
                             return std::string(std::get<0>(info.param).event) + "_" + OutcomeName(std::get<1>(info.param));
                         });

class RewardFlowPreload : public AdControllerFixture, public testing::WithParamInterface<FlowCase> {};

// The adapter is set up a second time after Reset, so that a preload seen after Run comes from the
// flow and not from start-up.
TEST_P(RewardFlowPreload, TheNamedFlowsMakeSureTheRewardLoopRuns) {
    StartWithNetwork(true);
    AdManager::Instance().Reset();  // stops the loops the start-up began, keeps nothing
    auto composite = std::make_unique<CompositeAdManager>();
    AdConfig entry;
    entry.enableReward = true;
    composite->Add(std::make_unique<FakeAdapter>("net", network_, true), entry);
    AdManager::Instance().UseAdapter(std::move(composite));
    // Has to follow UseAdapter and precede Run, otherwise a preload made while the adapter is
    // installed would be counted as the flow's.
    network_->calls.clear();
    Run(GetParam().flow);
    // Exactly one call counts as preloaded, so a doubled preload fails the three flows that expect
    // one.
    const bool preloaded = std::count(network_->calls.begin(), network_->calls.end(), "net:preloadReward") == 1;
    EXPECT_EQ(preloaded, GetParam().preloads);
}

INSTANTIATE_TEST_SUITE_P(AdController, RewardFlowPreload, testing::ValuesIn(kFlows),
                         [](const auto& info) { return std::string(info.param.event); });

TEST_F(AdControllerFixture, ARequestAnswersOnceAndNotAfterTheSceneIsGone) {
    StartWithNetwork(true);
    Run(Flow::DoubleExp);
    // A copy, because the test goes on using this listener by hand, first for the real answer and
    // then for two repeats that must not count.
    auto first = network_->lastShowListener;
    first->onClose("101");
    first->onClose("101");
    first->onError("101", "");
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(failures_, 0);

    Run(Flow::Roulette);
    // Held by the test, so the listener itself outlives the controller and can still be called
    // after the scene object is gone.
    auto second = network_->lastShowListener;
    app_->scene().Destroy(AdController::Instance()->gameObject());
    app_->Frames(1);
    second->onClose("101");  // the network answers during shutdown
    // Still 1 from the first flow; an answer that reached the Roulette callback would make it 2.
    EXPECT_EQ(successes_, 1);
}

TEST_F(AdControllerFixture, DebugSkipGrantsAtOnceWithoutShowingOrCounting) {
    // No fake network is installed: with debugOn and skipReward set, a reward counts as available
    // and is granted inside the call itself.
    Start(R"({"configs":[{"adOn":true,"debugOn":true,"skipReward":true}]})");
    analytics_->events.clear();
    EXPECT_TRUE(AdManager::Instance().canShowRewardAd());
    Run(Flow::DoubleExp);
    EXPECT_EQ(successes_, 1);
    // The click is still reported, but "RewardVideo_ReqeustShow" is absent because no video was
    // requested.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"ClickReward_DoubleExp"});
}

TEST_F(AdControllerFixture, WithoutConfigurationEveryFlowShowsTheNoticeAndTheInterstitialOnlyRunsTheAction) {
    Start(std::nullopt);
    analytics_->events.clear();
    std::vector<std::string> notices;
    engine::Subscription s = AdController::OnShowMessage.Subscribe([&](const std::string& t) { notices.push_back(t); });
    Run(Flow::ExtendLife);
    int actions = 0;
    // The action has to run even when no advert can follow, since the game continues through it.
    AdController::Instance()->ShowIntersticialWhenGameEnd([&] { ++actions; });
    EXPECT_EQ(actions, 1);
    // Both events come from the ExtendLife flow; the interstitial attempt adds none.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"ClickReward_HomeLife", "ClickReward_NotAvailable"}));
    // Compared through Lang, so the expectation holds in whichever language is active.
    EXPECT_EQ(notices, std::vector<std::string>{Lang::Instance().translate(AdController::VideoNotLoadText)});
    EXPECT_EQ(successes_ + failures_, 0);
}

// One condition text with the values it is evaluated against; no application is started for these
// cases. lastShowElapsed is in seconds.
struct ConditionCase {
    const char* name;
    const char* condition;
    bool win;
    int totalGames;
    std::int64_t lastShowElapsed;
    bool allowed;
};

class InterstitialCondition : public testing::TestWithParam<ConditionCase> {};

TEST_P(InterstitialCondition, DecidesWhetherTheAdvertMayFollowTheMatch) {
    const ConditionCase& c = GetParam();
    engine::LogCapture log;
    // The integer types are spelled out so that the counts enter as 32-bit values and the elapsed
    // time as a 64-bit one.
    const EvalValues values = {{"totalGames", std::int32_t{c.totalGames}}, {"totalWin", std::int32_t{0}},
                               {"lastShowElapsed", c.lastShowElapsed}, {"win", c.win}};
    EXPECT_EQ(AdController::InterstitialAllowed(c.condition, values), c.allowed);
}

// The limits are tried on both sides: 2 games fail "totalGames >= 3" and 3 pass, 121 seconds pass
// "lastShowElapsed > 120". A condition that cannot be parsed or uses an unknown name means no
// advert.
INSTANTIATE_TEST_SUITE_P(
    AdController, InterstitialCondition,
    testing::Values(ConditionCase{"DefaultTrue", "true", false, 0, 0, true},
                    ConditionCase{"WinAfterAWin", "win", true, 0, 0, true},
                    ConditionCase{"WinAfterALoss", "win", false, 0, 0, false},
                    ConditionCase{"NotInTheFirstGames", "totalGames >= 3", true, 2, 0, false},
                    ConditionCase{"AfterTheFirstGames", "totalGames >= 3", true, 3, 0, true},
                    ConditionCase{"TooSoonAfterTheLast", "lastShowElapsed > 120", true, 5, 60, false},
                    ConditionCase{"LongAfterTheLast", "lastShowElapsed > 120", true, 5, 121, true},
                    ConditionCase{"SampleRuleBothHold", "totalGames >= 3 && lastShowElapsed > 120", false, 3, 500, true},
                    ConditionCase{"SampleRuleTooSoon", "totalGames >= 3 && lastShowElapsed > 120", false, 3, 100, false},
                    ConditionCase{"Unparsable", "totalGames >= (", true, 3, 500, false},
                    ConditionCase{"UnknownName", "losses > 1", true, 3, 500, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same kind of condition taken the whole way: read from the configuration, evaluated on stored
// user data, and judged by what reaches the network.
struct AfterMatchCase {
    const char* name;
    const char* condition;
    int totalGames;
    std::int64_t secondsSinceLastShow;  // -1: never shown
    bool shown;
};

class InterstitialAfterMatch : public AdControllerFixture, public testing::WithParamInterface<AfterMatchCase> {};

TEST_P(InterstitialAfterMatch, RunsTheActionThenShowsWhenTheConfiguredConditionAllows) {
    const AfterMatchCase& c = GetParam();
    // The condition is pasted into the JSON document as it is, so a case must not contain quotes
    // or backslashes. The leading comma joins it to the members before it.
    StartWithNetwork(true, std::string(R"(,"interstitialCondition":")") + c.condition + "\"");
    UserData& user = UserDataManager::Instance().Data();
    user.TotalGames = c.totalGames;
    // Stored in milliseconds: 121 seconds ago is the current time minus 121000. Never shown is
    // stored as 0, so the elapsed time counts from 1970 and exceeds 1000000000 seconds.
    user.lastShowInterstitialTime = c.secondsSinceLastShow < 0 ? 0 : Utils::CurrentTimeMillis() - c.secondsSinceLastShow * 1000;

    std::vector<std::string> order;
    AdController::Instance()->ShowIntersticialWhenGameEnd([&] { order.push_back("action"); });
    order.insert(order.end(), network_->calls.begin(), network_->calls.end());
    if (c.shown)
        EXPECT_EQ(order, (std::vector<std::string>{"action", "net:showInterstitial:Roulette"}));
    else
        EXPECT_EQ(order, std::vector<std::string>{"action"});
    // A shown interstitial reports one event, a refused one reports nothing.
    EXPECT_EQ(EventNames().size(), c.shown ? 1u : 0u);
    // The user data belongs to a process-wide object, so the changed fields go back to 0 for the
    // tests that follow.
    user.TotalGames = 0;
    user.lastShowInterstitialTime = 0;
}

INSTANTIATE_TEST_SUITE_P(
    AdController, InterstitialAfterMatch,
    testing::Values(AfterMatchCase{"DefaultTrue", "true", 0, -1, true},
                    AfterMatchCase{"NotInTheFirstGames", "totalGames >= 3", 2, -1, false},
                    AfterMatchCase{"TooSoonAfterTheLast", "totalGames >= 3 && lastShowElapsed > 120", 5, 60, false},
                    AfterMatchCase{"LongAfterTheLast", "totalGames >= 3 && lastShowElapsed > 120", 5, 121, true},
                    AfterMatchCase{"NeverShownCountsFrom1970", "lastShowElapsed > 1000000000", 1, -1, true},
                    AfterMatchCase{"NoWinBeforeAnyResult", "win", 5, -1, false},
                    AfterMatchCase{"Unparsable", "totalGames >= (", 5, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdControllerFixture, AClosedInterstitialRecordsItsTimeInTheNextFrame) {
    StartWithNetwork(true);
    // Starts from 0 so that the check before the next frame can tell an early write from none.
    UserDataManager::Instance().Data().lastShowInterstitialTime = 0;
    AdController::Instance()->ShowIntersticialWhenGameEnd([] {});
    ASSERT_TRUE(network_->lastShowListener);
    // Taken before the close, so the recorded time cannot be smaller; the later check uses >=
    // because the clock may have moved on.
    const std::int64_t before = Utils::CurrentTimeMillis();
    network_->lastShowListener->onClose("102");
    EXPECT_EQ(UserDataManager::Instance().GetLastShowInterstitialTime(), 0) << "deferred to the next frame";
    app_->Frames(1);
    EXPECT_GE(UserDataManager::Instance().GetLastShowInterstitialTime(), before);
    UserDataManager::Instance().Data().lastShowInterstitialTime = 0;
}

TEST_F(AdControllerFixture, AdButtonHidesWhileNoVideoIsReadyAndStaysWhenNotAsked) {
    StartWithNetwork(false);
    engine::GameObject& a = app_->scene().CreateGameObject("Hiding");
    a.AddComponent<AdButton>().hideWhileUnavailable = true;
    engine::GameObject& b = app_->scene().CreateGameObject("Plain");
    b.AddComponent<AdButton>().hideWhileUnavailable = false;
    app_->Frames(2);
    EXPECT_EQ(a.transform().localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(b.transform().localScale(), (engine::Vec3{1, 1, 1}));
    // Hiding is done by scale alone: the object stays active, so its component can notice a video
    // later and show the button again.
    EXPECT_TRUE(a.activeSelf());

    // a and b belong to the scene before this start and are not used from here on.
    StartWithNetwork(true);  // a new scene whose network has a video
    engine::GameObject& c = app_->scene().CreateGameObject("Hiding");
    c.AddComponent<AdButton>().hideWhileUnavailable = true;
    // Starts hidden, so a scale of 1 at the end has to come from the button showing itself.
    c.transform().SetLocalScale({0, 0, 0});
    app_->Frames(2);
    EXPECT_EQ(c.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
