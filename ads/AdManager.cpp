/*
 * Stands between the game and the networks: requests are checked against the configuration's
 * advert switch, counted for analytics and passed to the fan-out. InitAd builds that fan-out,
 * shows the banner and starts two endless preload loops, which run as sequences on the
 * ConfigManager and pause between rounds. Until InitAd has run there is no fan-out, so shows do
 * nothing and the availability checks say no, except for rewards under the debug skip.
 */
#include "ads/AdManager.h"

#include "analytics/TalkingDataManager.h"
#include "config/ConfigManager.h"
#include "config/Utils.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "progression/UserDataManager.h"

namespace {

// Read again on each call, so a changed switch counts from the next request on. No ConfigManager
// means adverts are off.
bool AdsOn() {
    ConfigManager* config = ConfigManager::Instance();
    return config && config->isAdOn();
}

bool DebugSkipReward() {
    ConfigManager* config = ConfigManager::Instance();
    if (!config || !config->GetConfig()) return false;
    return config->GetConfig()->debugOn && config->GetConfig()->skipReward;
}

}  // namespace

void AdManager::Init() { IsInitialized = true; }

void AdManager::InitAd() {
    ConfigManager* config = ConfigManager::Instance();
    if (!config || !config->GetConfig()) return;
    adManager_ = std::make_unique<CompositeAdManager>();
    adManager_->Init(*config->GetConfig());

    // The banner is half the screen wide and keeps a 640 to 100 shape, cut to whole pixels: a 1080
    // wide screen gives 540 by 84 (84.375 before the cut). The false asks for the bottom edge.
    const int width = static_cast<int>(engine::Screen::width() * 0.5);
    const int height = static_cast<int>(width * 100.0 / 640.0);
    adManager_->showBannerAd(width, height, false, std::make_shared<AdShowListener>());
    preloadInterstitialAd();
    preloadRewardAd();
}

void AdManager::Reset() {
    interstitialLoop_.Stop();
    rewardLoop_.Stop();
    adManager_.reset();
}

bool AdManager::canShowFullScreenAd() {
    if (!AdsOn() || !adManager_) return false;
    return adManager_->canShowFullScreenAd();
}

// The debug skip is tested before the fan-out, so it says yes even with no network started.
// ShowRewardBasedVideoWithKey tests in the same order and can therefore honour that yes.
bool AdManager::canShowRewardAd() {
    if (!AdsOn()) return false;
    if (DebugSkipReward()) return true;
    return adManager_ && adManager_->canShowRewardAd();
}

void AdManager::ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    if (!AdsOn()) return;
    TalkingDataManager::Track("Interstitial_ReqeustShow");
    if (adManager_) adManager_->showFullScreenAd(std::move(listener), position);
}

void AdManager::ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    if (!AdsOn()) return;
    if (DebugSkipReward()) {
        // The listener is told within this call, so the caller's success callback has run before
        // the request returns. No video is shown and no show request is tracked.
        if (listener) listener->onClose("");
        return;
    }
    TalkingDataManager::Track("RewardVideo_ReqeustShow");
    if (adManager_) adManager_->showRewardVideo(std::move(listener), position);
}

// The advert switch is consulted when the loop starts, not in its later rounds. The running check
// keeps repeated calls from starting a second loop beside the first.
void AdManager::preloadInterstitialAd() {
    if (!AdsOn() || interstitialLoop_.running()) return;
    if (ConfigManager* owner = ConfigManager::Instance()) interstitialLoop_ = engine::Sequences::Start(*owner, PreloadInterstitialLoop());
}

void AdManager::preloadRewardAd() {
    if (!AdsOn() || rewardLoop_.running()) return;
    if (ConfigManager* owner = ConfigManager::Instance()) rewardLoop_ = engine::Sequences::Start(*owner, PreloadRewardLoop());
}

// Goes on after a successful load too, because a shown advert must be replaced; the adapter
// ignores a round it has no use for, and a failed load gets another try in a later round. The
// fan-out is tested again in each round since Reset or UseAdapter may change it during the wait.
engine::Sequence AdManager::PreloadInterstitialLoop() {
    for (;;) {
        if (adManager_) adManager_->preloadFullScreenAd(1080, 1920, true, std::make_shared<AdLoadListener>());
        co_await engine::wait::seconds(preloadIntervalSeconds);
    }
}

engine::Sequence AdManager::PreloadRewardLoop() {
    for (;;) {
        engine::Log::Info("preload reward video!");
        if (adManager_) adManager_->preloadRewardVideoAd(true, std::make_shared<AdLoadListener>());
        co_await engine::wait::seconds(preloadIntervalSeconds);
    }
}

// Posting moves the write to the main thread, whichever thread reports the dismissal. Without a
// current app there is no queue to post to, and the time is not recorded.
void AdManager::OnInterstitialDismissed() {
    if (!engine::App::HasCurrent()) return;
    engine::App::Current().mainThread().Post([] { UserDataManager::Instance().SetLastShowInterstitialTime(); });
}
