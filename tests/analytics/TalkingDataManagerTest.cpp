/*
 * Starts the app on the ads fixture and checks what its analytics recorder kept: lifecycle
 * entries, tracked events and plugin calls, each in order. Start itself already sets up the
 * plugins and sends EnterGame, so a test that counts the calls of one action clears the recorder
 * first. The user label is kept in Prefs and is set there before the code that reads it runs. The
 * event name builders are checked at the end without an app.
 */
#include "analytics/TalkingDataManager.h"

#include <gtest/gtest.h>

#include "config/AnalyticsEvents.h"
#include "config/AppConfig.h"
#include "engine/bridge/Device.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Parameters = TalkingDataManager::Parameters;

class Analytics : public ads_test::AdsFixture {};

// The lifecycle list is compared whole while the app still runs, because destroying the app
// appends onEnd. Plugin calls need only begin with the two inits, since EnterGame reaches the
// plugins after them.
TEST_F(Analytics, StartsTheServicesThenSendsEnterGame) {
    engine::LogCapture log;
    Start(std::nullopt);
    const std::string key = AppConfig::Instance().GetLocalizedConfig().talkingDataKey;
    EXPECT_EQ(analytics_->lifecycle, (std::vector<std::string>{"onStart:" + key + ":desktop", "tracking::ios_default"}));
    ASSERT_GE(analytics_->pluginCalls.size(), 2u);
    EXPECT_EQ(analytics_->pluginCalls[0].plugin, TalkingDataManager::FirebasePlugin);
    EXPECT_EQ(analytics_->pluginCalls[0].call, "init");
    EXPECT_EQ(analytics_->pluginCalls[1].plugin, TalkingDataManager::FacebookPlugin);
    EXPECT_EQ(analytics_->pluginCalls[1].call, "init");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"EnterGame"});
    EXPECT_EQ(analytics_->trackedNames, std::vector<std::string>{"EnterGame"});
    EXPECT_EQ(log.Count("analytics: EnterGame"), 1u);
    EXPECT_FALSE(log.Contains("+++"));
    app_.reset();
    EXPECT_EQ(analytics_->lifecycle.back(), "onEnd");
}

// An absent parameter set and an empty one differ only for the plugins: the first gives them no
// text, the second the text {}. The name becomes the test's suffix, so it has to be unique and
// free of spaces.
struct EventCase {
    const char* name;
    std::optional<Parameters> parameters;
    std::optional<std::string> pluginText;
};

class AnalyticsEvent : public Analytics, public testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsEvent, ReachesEveryServiceWithTheLabel) {
    engine::Prefs::SetString("userLabel", "B");
    Start(std::nullopt);
    // Drops the start-up inits and EnterGame, so that the counts below belong to the single event
    // E.
    analytics_->events.clear();
    analytics_->pluginCalls.clear();
    TalkingDataManager::Instance()->trackEvent("E", GetParam().parameters);
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].label, "B");
    EXPECT_EQ(analytics_->events[0].parameters, GetParam().parameters.value_or(Parameters{}));
    ASSERT_EQ(analytics_->pluginCalls.size(), 2u);
    for (const auto& call : analytics_->pluginCalls) {
        EXPECT_EQ(call.call, "logEvent");
        EXPECT_EQ(call.text, GetParam().pluginText);
    }
}

// The expected text follows map order, not the order written: skinName is given first, yet a comes
// out first. Pairs are joined by a comma without a space, while a space follows each colon.
INSTANTIATE_TEST_SUITE_P(
    Analytics, AnalyticsEvent,
    testing::Values(EventCase{"NoParameters", std::nullopt, std::nullopt}, EventCase{"Empty", Parameters{}, "{}"},
                    EventCase{"Position", Parameters{{"position", "Roulette"}}, R"({"position": "Roulette"})"},
                    EventCase{"TwoInMapOrder", Parameters{{"skinName", "Panda"}, {"a", "1"}}, R"({"a": "1","skinName": "Panda"})"},
                    EventCase{"QuotesAreEscaped", Parameters{{"skinName", "a\"b"}}, R"({"skinName": "a\"b"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Analytics, TheLabelGoesToTheAppAnalyticsPluginOnceThereIsOne) {
    Start(std::nullopt);
    for (const auto& call : analytics_->pluginCalls) EXPECT_NE(call.call, "setUserProperty") << "no label yet";
    analytics_->pluginCalls.clear();
    engine::Prefs::SetString("userLabel", "Standard");
    TalkingDataManager::Instance()->UpdateUserLabel();
    ASSERT_EQ(analytics_->pluginCalls.size(), 1u);
    EXPECT_EQ(analytics_->pluginCalls[0].plugin, TalkingDataManager::FirebasePlugin);
    EXPECT_EQ(analytics_->pluginCalls[0].name, "UserABTag");
    EXPECT_EQ(analytics_->pluginCalls[0].text, "Standard");
}

TEST_F(Analytics, AfterADownloadTheChosenLabelIsSent) {
    Start(AdsOnDocument());
    bool sent = false;
    // Searches all calls of the start, so the label may come anywhere among the inits and events.
    for (const auto& call : analytics_->pluginCalls) sent = sent || (call.call == "setUserProperty" && call.text == "T");
    EXPECT_TRUE(sent);
}

TEST(AnalyticsCatalogue, NamesAndTournamentPrefixes) {
    using T = AnalyticsEvents;
    // Zero is a real tournament number and gives Tournament0_Fail; only nullopt drops the prefix.
    // GameStart takes a bool, so its prefix carries no number.
    const std::pair<std::string, const char*> cases[] = {
        {T::GameStart(false), "GameStart"},
        {T::GameStart(true), "Tournament_GameStart"},
        {T::GameOver(std::nullopt), "GameOver"},
        {T::GameOver(3), "Tournament3_GameOver"},
        {T::WinOrFail(true, std::nullopt), "Win"},
        {T::WinOrFail(false, std::nullopt), "Fail"},
        {T::WinOrFail(true, 12), "Tournament12_Win"},
        {T::WinOrFail(false, 0), "Tournament0_Fail"},
        {T::TournamentStartGame(4), "TournamentStartGame_4"},
        {T::CommentClick("rate"), "commentClick_rate"},
        {T::ClickReward("TournamentClearCD"), "ClickReward_TournamentClearCD"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
