/*
 * Translates the general advert requests into calls on wrappers looked up by the configured
 * placement codes. Preloads and shows create a missing wrapper, whereas canShowAd and hideBanner
 * merely look for one. An interstitial or reward video therefore has to be preloaded before it can
 * be reported as ready. init must come first, as the codes are read from the entry it stores.
 */
#include "ads/BaiduAdManager.h"

#include "engine/core/Log.h"

// The extra arguments count only when the wrapper is created; later calls get the existing one
// unchanged. If the reward and interstitial codes were both "123" and the reward came first, the
// interstitial request would fail the cast and get null, which the callers test for.
template <class Wrapper, class... Args>
Wrapper* BaiduAdManager::WrapperFor(const std::string& code, Args... args) {
    std::unique_ptr<DuAdWrapper>& slot = adInstances[code];
    if (!slot) slot = std::make_unique<Wrapper>(code, args...);
    // One code names one placement; a code configured for two kinds keeps the first kind's.
    auto* w = dynamic_cast<Wrapper*>(slot.get());
    if (!w) engine::Log::Error("ad placement code " + code + " is configured for two kinds of advert");
    return w;
}

void BaiduAdManager::init(const std::string& /*appID*/, const std::string& /*appKey*/, const AdConfig& entry) { config = entry; }

// A request that is turned away leaves the earlier listener in place, so a load under way still
// reports to the one it began with. The new listener is set before the load starts, to be there
// for its first event.
void BaiduAdManager::Preload(DuFullScreenAdWrapper* wrapper, std::shared_ptr<AdLoadListener> loadListener) {
    if (!wrapper || wrapper->adIsLoading()) return;
    wrapper->SetLoadListener(std::move(loadListener));
    wrapper->preload();
}

void BaiduAdManager::preloadRewardVideoAd(bool /*vertical*/, std::shared_ptr<AdLoadListener> loadListener) {
    engine::Log::Info("preload video:" + config.rewardID);
    Preload(WrapperFor<DuVideoAdWrapper>(config.rewardID), std::move(loadListener));
}

void BaiduAdManager::preloadFullScreenAd(int, int, bool, std::shared_ptr<AdLoadListener> loadListener) {
    engine::Log::Info("preload interstitial:" + config.interstitialID);
    Preload(WrapperFor<DuInterstitialAdWrapper>(config.interstitialID), std::move(loadListener));
}

void BaiduAdManager::hideBanner() {
    // Uses find, since indexing the map would insert an empty slot for a banner that was never
    // shown.
    if (auto it = adInstances.find(config.bannerID); it != adInstances.end()) it->second->hide();
}

void BaiduAdManager::showBannerAd(int, int, bool showAtTop, std::shared_ptr<AdShowListener>) {
    // The edge is fixed by the first call. Asking for the other edge later shows the same banner
    // where it already is.
    if (auto* banner = WrapperFor<DuBannerAdWrapper>(config.bannerID, showAtTop ? AdPosition::Top : AdPosition::Bottom))
        banner->show();
}

void BaiduAdManager::showFullScreenAd(std::shared_ptr<AdShowListener> showListener, const std::string& position) {
    // Stored before the show, because the interstitial wrapper reads it when the advert appears or
    // is clicked and sends it with those analytics events.
    lastShowFullscreenAdPosition = position;
    if (auto* wrapper = WrapperFor<DuInterstitialAdWrapper>(config.interstitialID)) {
        wrapper->SetShowListener(std::move(showListener));
        wrapper->show();
    }
}

void BaiduAdManager::showRewardVideo(std::shared_ptr<AdShowListener> showListener, const std::string& /*position*/) {
    if (auto* wrapper = WrapperFor<DuVideoAdWrapper>(config.rewardID)) {
        wrapper->SetShowListener(std::move(showListener));
        wrapper->show();
    }
}

// A code with no wrapper yet is simply not ready; asking does not create one.
bool BaiduAdManager::canShowAd(const std::string& codeID) {
    auto it = adInstances.find(codeID);
    return it != adInstances.end() && it->second->canShowAd();
}
