/*
 * Fills the callback slots of the reward flows, the analytics and the tournament ladder with small
 * forwarding functions. The advert functions look up the controller on each call instead of
 * keeping a pointer, so it may appear or go away after the wiring is done.
 */
#include "content/AdWiring.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "analytics/TalkingDataManager.h"
#include "progression/TournamentManager.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenAnalytics.h"
#include "screens/SettingUI.h"

namespace content {

void WireAdsToScreens(screens::RewardFlows& flows, screens::ScreenAnalytics& analytics, MessagePopup& banner) {
    using Action = screens::RewardFlows::Action;
    flows.ShowRewardAd = [](Action success, Action failure, const std::string& from) {
        if (AdController* ads = AdController::Instance()) ads->ShowRewardAd(std::move(success), std::move(failure), from);
    };
    flows.ShowRewardWhenGetExtendLife = [](Action success, Action failure) {
        if (AdController* ads = AdController::Instance()) ads->ShowRewardWhenGetExtendLife(std::move(success), std::move(failure));
    };
    flows.ShowRewardWhenDoubleExp = [](Action success, Action failure) {
        if (AdController* ads = AdController::Instance()) ads->ShowRewardWhenDoubleExp(std::move(success), std::move(failure));
    };
    flows.ShowRewardBeforeSpineRoulette = [](Action success, Action failure) {
        if (AdController* ads = AdController::Instance()) ads->ShowRewardBeforeSpineRoulette(std::move(success), std::move(failure));
    };
    // The action is what follows the advert, so without a controller it runs at once and the game
    // still moves on. An empty action is skipped.
    flows.ShowIntersticialWhenGameEnd = [](Action action) {
        if (AdController* ads = AdController::Instance())
            ads->ShowIntersticialWhenGameEnd(std::move(action));
        else if (action)
            action();
    };
    flows.canShowRewardAd = [] { return AdManager::Instance().canShowRewardAd(); };

    WireScreenAnalytics(analytics);

    // The ladder's cool-down skip is a reward video too, and its started matches are tracked.
    if (TournamentManager* ladder = TournamentManager::Instance()) {
        // The ladder itself is looked up just once, so it has to exist when the wiring runs. With
        // no controller the request reports failure, so the ladder still gets an answer.
        ladder->showRewardAd = [](std::function<void()> success, std::function<void()> failure, std::string_view from) {
            if (AdController* ads = AdController::Instance())
                ads->ShowRewardAd(std::move(success), std::move(failure), std::string(from));
            else if (failure)
                failure();
        };
        ladder->trackEvent = [](const std::string& name) { TalkingDataManager::Track(name); };
    }

    // The callback refers to the banner directly, so the banner owns the subscription.
    banner.Own(AdController::OnShowMessage.Subscribe([&banner](const std::string& notice) { banner.ShowMessage(notice); }));
}

void WireScreenAnalytics(screens::ScreenAnalytics& analytics) {
    analytics.trackEvent = [](const std::string& name, const screens::ScreenAnalytics::Parameters& parameters) {
        // An event with an empty parameter map is sent as having no parameters at all.
        TalkingDataManager::Track(name, parameters.empty() ? std::nullopt : std::optional<TalkingDataManager::Parameters>(parameters));
    };
}

}  // namespace content
