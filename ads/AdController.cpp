/*
 * Connects the screens' advert requests to AdManager. The reward entry points funnel into one
 * routine that tracks the click, checks availability and ties the caller's two callbacks to the
 * video's events through one shared record. The match-end path takes its decision from a
 * configured expression over user and score statistics, runs the caller's action, and only then
 * asks for an interstitial.
 */
#include "ads/AdController.h"

#include "ads/AdManager.h"
#include "analytics/TalkingDataManager.h"
#include "config/AnalyticsEvents.h"
#include "config/ConfigManager.h"
#include "config/Lang.h"
#include "config/Utils.h"
#include "engine/core/Log.h"
#include "engine/scene/WeakRef.h"
#include "progression/ScoreManager.h"
#include "progression/UserDataManager.h"

void AdController::CreatedValidly() {
    SetNeeds(NeedsNone);
    // The lambda captures nothing, so starting the networks doesn't depend on this controller's
    // own state.
    Own(ConfigManager::OnInitAd.Subscribe([] { AdManager::Instance().InitAd(); }));
}

namespace {

// The caller's answer to one reward request: called at most once, and only while the controller
// (and with it the scene the caller lives in) is still there.
struct Answer {
    // Weak because the listener holding this record can outlive the scene; an event arriving after
    // that finds no controller and is ignored.
    engine::WeakRef<AdController> controller;
    AdController::Callback success, failure;
    bool given = false;

    void Give(bool watched) {
        if (given || !controller.Get()) return;
        // Set before the callback runs, so a second event, even one raised from inside the
        // callback, finds the request answered: an error followed by a dismissal calls `failure`
        // once.
        given = true;
        const AdController::Callback& f = watched ? success : failure;
        // Either callback may be empty; calling an empty std::function would throw.
        if (f) f();
    }
};

}  // namespace

bool AdController::ShowReward(Callback success, Callback failure, const std::string& key) {
    TalkingDataManager::Track(key);
    AdManager& ads = AdManager::Instance();
    if (!ads.canShowRewardAd()) {
        ShowVideoNotLoadMessage();
        return false;
    }
    // Shared, not copied, because the three lambdas below must see the same `given` flag; separate
    // copies could each answer.
    auto answer = std::make_shared<Answer>(Answer{engine::WeakRef<AdController>(*this), std::move(success), std::move(failure)});
    auto listener = std::make_shared<AdShowListener>();
    // `closed` is the event that grants the reward, and `completed` stays unset. Whichever of the
    // three events comes first settles the request.
    listener->closed = [answer](const std::string&) { answer->Give(true); };
    listener->error = [answer](const std::string&, const std::string&) { answer->Give(false); };
    listener->dismissed = [answer](const std::string&) { answer->Give(false); };
    ads.ShowRewardBasedVideoWithKey(std::move(listener), key);
    return true;
}

void AdController::ShowRewardWhenGetExtendLife(Callback success, Callback failure) {
    engine::Log::Info("Abc1");
    // True only means that a video was requested, not that it was watched; the preload loop is
    // left alone when the notice was shown instead.
    if (ShowReward(std::move(success), std::move(failure), "ClickReward_HomeLife")) AdManager::Instance().preloadRewardAd();
}

void AdController::ShowRewardBeforeSpineRoulette(Callback success, Callback failure) {
    if (ShowReward(std::move(success), std::move(failure), "ClickReward_ResultReward")) AdManager::Instance().preloadRewardAd();
}

void AdController::ShowRewardWhenDoubleExp(Callback success, Callback failure) {
    if (ShowReward(std::move(success), std::move(failure), "ClickReward_DoubleExp")) AdManager::Instance().preloadRewardAd();
}

void AdController::ShowRewardAd(Callback success, Callback failure, const std::string& from) {
    ShowReward(std::move(success), std::move(failure), AnalyticsEvents::ClickReward(from));
}

EvalValues AdController::InterstitialConditionValues() {
    const UserDataManager& user = UserDataManager::Instance();
    ScoreManager* score = ScoreManager::IsInstantiated() ? ScoreManager::Instance() : nullptr;
    // The division drops the remainder: a difference of 59999 gives 59.
    const std::int64_t elapsed = (user.Now() - user.GetLastShowInterstitialTime()) / 1000;
    return {{"totalGames", std::int32_t{user.GetTotalGames()}},
            {"totalWin", std::int32_t{user.GetTotalWin()}},
            {"lastShowElapsed", elapsed},
            {"win", score != nullptr && score->playerOrder() == 1}};
}

bool AdController::InterstitialAllowed(const std::string& condition, const EvalValues& values) {
    EvalResult result = EvalUtils::EvalExpression(condition, values);
    if (!result.ok()) engine::Log::Warning("interstitialCondition cannot be evaluated (" + result.error + "); no interstitial");
    return result.value.value_or(false);
}

void AdController::ShowIntersticialWhenGameEnd(Callback action) {
    // Stays true while no configuration is loaded, so then only availability decides.
    bool allowed = true;
    if (ConfigManager* config = ConfigManager::Instance(); config && config->GetConfig())
        allowed = InterstitialAllowed(config->GetConfig()->interstitialCondition, InterstitialConditionValues());
    // Runs whether or not an advert follows. The condition is already evaluated, so nothing the
    // action changes can affect it, while availability is checked afterwards.
    if (action) action();
    AdManager& ads = AdManager::Instance();
    if (!allowed || !ads.canShowFullScreenAd()) return;
    auto listener = std::make_shared<AdShowListener>();
    listener->closed = [](const std::string&) { AdManager::Instance().OnInterstitialDismissed(); };
    listener->dismissed = [](const std::string&) { AdManager::Instance().OnInterstitialDismissed(); };
    ads.ShowInterstitialWithKey(std::move(listener), InterstitialPosition);
}

void AdController::ShowVideoNotLoadMessage() {
    // Comes on top of the click event ShowReward has already sent, so an unavailable video tracks
    // two events.
    TalkingDataManager::Track("ClickReward_NotAvailable");
    OnShowMessage.OnNext(Lang::Instance().translate(VideoNotLoadText));
}
