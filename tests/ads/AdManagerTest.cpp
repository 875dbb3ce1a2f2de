/*
 * Checks how ad requests are spread over several networks, how a configured name selects an
 * adapter, which placement codes parse, and how AdManager behaves with adverts off and on. The
 * composite tests add fake adapters that write into one shared log, so a single list shows both
 * who was reached and in what order. The AdManagerGate tests call Start with a configuration
 * document first, then move time forward through app_ and judge by the captured log and the
 * recorded events.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/CompositeAdManager.h"
#include "ads/DuAdWrapper.h"
#include "engine/core/Log.h"
#include "tests/ads/AdsFixture.h"
#include "tests/ads/FakeAdapter.h"

namespace {

using ads_test::FakeAdapter;
using ads_test::FakeAdapterLog;

// The first three flags become the enable switches of the adapter's AdConfig; ready goes to the
// fake itself. The two are independent, so {false, true, true, true} is a ready network that does
// not serve interstitials.
struct AdapterSpec {
    bool interstitial, reward, banner, ready;
};

// request has to be one of the words the test body compares against. A misspelt one would call
// nothing, and a case that expects no calls would then pass without testing anything.
struct FanOutCase {
    const char* name;
    std::vector<AdapterSpec> adapters;
    const char* request;  // interstitial, reward, banner, preloadReward, preloadInterstitial, hideBanner
    std::vector<std::string> expectedCalls;
};

class FanOut : public testing::TestWithParam<FanOutCase> {};

// Adapters are named a0, a1 and so on in the order they are added, so the expected calls also pin
// down the order of preference.
TEST_P(FanOut, ReachesTheAdaptersTheRulesName) {
    const FanOutCase& c = GetParam();
    auto log = std::make_shared<FakeAdapterLog>();
    CompositeAdManager composite;
    for (std::size_t i = 0; i < c.adapters.size(); ++i) {
        AdConfig entry;
        entry.enableInterstitial = c.adapters[i].interstitial;
        entry.enableReward = c.adapters[i].reward;
        entry.enableBanner = c.adapters[i].banner;
        composite.Add(std::make_unique<FakeAdapter>("a" + std::to_string(i), log, c.adapters[i].ready), entry);
    }
    // The comparison below takes the whole list, so entries left over from Add would make the
    // cases fail.
    log->calls.clear();  // the init calls
    const std::string request = c.request;
    auto listener = std::make_shared<AdShowListener>();
    bool called = false;
    listener->closed = [&](const std::string&) { called = true; };
    if (request == "interstitial") composite.showFullScreenAd(listener, "P");
    if (request == "reward") composite.showRewardVideo(listener, "P");
    if (request == "banner") composite.showBannerAd(10, 2, false, listener);
    if (request == "preloadReward") composite.preloadRewardVideoAd(true, std::make_shared<AdLoadListener>());
    if (request == "preloadInterstitial") composite.preloadFullScreenAd(1080, 1920, true, std::make_shared<AdLoadListener>());
    if (request == "hideBanner") composite.hideBanner();
    EXPECT_EQ(log->calls, c.expectedCalls);
    // Holds for the cases where no adapter takes the request as well: the composite does not
    // report an ad as closed when none was shown.
    EXPECT_FALSE(called);
}

// Showing an interstitial or a reward video goes to the first adapter that both serves the kind
// and is ready. A banner goes to the first that serves it: in the banner case a0 is ready but
// serves none, so a1 gets the call although it is not ready and a2 is. Preloading and hiding reach
// every serving adapter, ready or not.
INSTANTIATE_TEST_SUITE_P(
    Composite, FanOut,
    testing::Values(
        FanOutCase{"InterstitialFromTheSecondWhenTheFirstIsNotReady",
                   {{true, false, false, false}, {true, false, false, true}}, "interstitial", {"a1:showInterstitial:P"}},
        FanOutCase{"InterstitialSkipsANetworkThatDoesNotServeIt",
                   {{false, true, true, true}, {true, false, false, true}}, "interstitial", {"a1:showInterstitial:P"}},
        FanOutCase{"InterstitialFromTheFirstOnlyWhenBothAreReady",
                   {{true, false, false, true}, {true, false, false, true}}, "interstitial", {"a0:showInterstitial:P"}},
        FanOutCase{"NoInterstitialWhenNoneIsReady", {{true, true, true, false}, {true, true, true, false}}, "interstitial", {}},
        FanOutCase{"RewardFromTheFirstReady", {{false, true, false, false}, {false, true, false, true}}, "reward", {"a1:showReward:P"}},
        FanOutCase{"NoRewardWhenNoneServesIt", {{true, false, true, true}}, "reward", {}},
        FanOutCase{"BannerOnTheFirstServingOneReadyOrNot",
                   {{true, true, false, true}, {false, false, true, false}, {false, false, true, true}}, "banner", {"a1:showBanner"}},
        FanOutCase{"RewardPreloadOnEveryServingNetwork",
                   {{false, true, false, false}, {true, false, false, false}, {false, true, false, true}}, "preloadReward",
                   {"a0:preloadReward", "a2:preloadReward"}},
        FanOutCase{"InterstitialPreloadOnEveryServingNetwork",
                   {{true, false, false, false}, {false, true, true, false}, {true, false, false, true}}, "preloadInterstitial",
                   {"a0:preloadInterstitial", "a2:preloadInterstitial"}},
        FanOutCase{"BannerHiddenOnEveryServingNetwork", {{false, false, true, false}, {false, false, true, true}}, "hideBanner",
                   {"a0:hideBanner", "a1:hideBanner"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ready adapter serves only rewards and the one serving interstitials is not ready, so a
// composite that ignored the enable flags would wrongly answer true for interstitials.
TEST(Composite, ReadinessIsAnyServingNetworksAnswer) {
    auto log = std::make_shared<FakeAdapterLog>();
    CompositeAdManager composite;
    AdConfig rewardOnly;
    rewardOnly.enableReward = true;
    AdConfig interstitialOnly;
    interstitialOnly.enableInterstitial = true;
    composite.Add(std::make_unique<FakeAdapter>("r", log, true), rewardOnly);
    composite.Add(std::make_unique<FakeAdapter>("i", log, false), interstitialOnly);
    EXPECT_TRUE(composite.canShowRewardAd());
    EXPECT_FALSE(composite.canShowFullScreenAd());
    EXPECT_FALSE(composite.canShowAd("anything"));
    EXPECT_FALSE(composite.getConfig().has_value());
}

struct NameCase {
    const char* adID;
    bool found;
};

class AdapterName : public testing::TestWithParam<NameCase> {};

// The lower-case spelling finds the same network as the capitalised one, while all capitals finds
// none: only the case of the first letter is forgiven. Both log lines must carry the adID as
// configured, and the error may appear only when no adapter was made.
TEST_P(AdapterName, SelectsTheNetworkByItsCapitalisedName) {
    engine::LogCapture log;
    GameConfig config;
    config.adConfigs.push_back({});
    config.adConfigs[0].adID = GetParam().adID;
    CompositeAdManager composite;
    composite.Init(config);
    EXPECT_EQ(composite.adapterCount(), GetParam().found ? 1u : 0u);
    EXPECT_TRUE(log.Contains(std::string("Initialize Ad:") + GetParam().adID));
    const std::string error = std::string("AdManager is Null![adID=") + GetParam().adID + "]";
    EXPECT_EQ(log.Contains(error), !GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Composite, AdapterName,
                         testing::Values(NameCase{"Baidu", true}, NameCase{"baidu", true}, NameCase{"BAIDU", false},
                                         NameCase{"admob", false}, NameCase{"", false}),
                         [](const auto& info) { return std::string(*info.param.adID ? info.param.adID : "empty"); });

// The bad inputs cover nothing at all, trailing letters, letters only, a leading blank, which is
// not trimmed, and a number too large for 32 bits.
TEST(PlacementCode, OnlyAWholeDecimalNumberIsUsed) {
    engine::LogCapture log;
    EXPECT_EQ(DuAdWrapper::ParseCode("7000001"), 7000001);
    EXPECT_EQ(DuAdWrapper::ParseCode("-12"), -12);
    for (const char* bad : {"", "12a", "abc", " 12", "99999999999"}) EXPECT_FALSE(DuAdWrapper::ParseCode(bad)) << bad;
}

class AdManagerGate : public ads_test::AdsFixture {};

// debugOn and skipReward are switched on to show that adOn=false outweighs them. The second of
// running time gives a preload the chance to appear in the log if one had been started.
TEST_F(AdManagerGate, WithAdvertsOffNothingStartsAndNothingCanShow) {
    Start(R"({"configs":[{"adOn":false,"debugOn":true,"skipReward":true}]})");
    app_->Seconds(1);
    AdManager& ads = AdManager::Instance();
    EXPECT_EQ(ads.adapter(), nullptr);
    EXPECT_FALSE(log_.Contains("preload reward video!"));
    EXPECT_FALSE(ads.canShowRewardAd());
    EXPECT_FALSE(ads.canShowFullScreenAd());
    bool called = false;
    auto listener = std::make_shared<AdShowListener>();
    listener->closed = [&](const std::string&) { called = true; };
    ads.ShowRewardBasedVideoWithKey(listener, "k");
    ads.ShowInterstitialWithKey(listener, "k");
    // Both show requests are dropped without calling closed, so a caller cannot count on that
    // callback while adverts are off.
    EXPECT_FALSE(called);
    // Comparing the full list also proves that the dropped requests recorded no events.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"EnterGame"});
}

TEST_F(AdManagerGate, OnePreloadLoopPerKindHowEverOftenAsked) {
    Start(AdsOnDocument());
    // An assertion rather than an expectation, since the counts below mean nothing without an
    // adapter.
    ASSERT_NE(AdManager::Instance().adapter(), nullptr);
    EXPECT_EQ(log_.Count("preload reward video!"), 1u);
    // If each request preloaded at once or began its own loop, the count would exceed 1 at the
    // first check.
    for (int i = 0; i < 5; ++i) {
        AdManager::Instance().preloadRewardAd();
        AdManager::Instance().preloadInterstitialAd();
    }
    // One at start and one every 10 seconds: the extra requests started no loops of their own.
    const std::pair<double, std::size_t> waits[] = {{9.5, 1}, {1.0, 2}, {20.0, 4}};
    // The waits add up while the counts are totals: at 9.5 s there is only the starting preload,
    // at 10.5 s the one due at 10 s has joined it, and at 30.5 s those due at 20 s and 30 s make
    // four.
    for (auto [seconds, preloads] : waits) {
        app_->Seconds(seconds);
        EXPECT_EQ(log_.Count("preload reward video!"), preloads) << "after " << seconds << " s more";
        EXPECT_EQ(log_.Count("preload interstitial:102"), preloads) << "after " << seconds << " s more";
    }
}

}  // namespace
