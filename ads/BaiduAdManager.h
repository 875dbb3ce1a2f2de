// The ad network adapter: drives the network's reward-video, interstitial and banner placements,
// one wrapper per placement code, created on first use and kept for the run. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/DuAdWrapper.h"
#include "ads/IAdManager.h"

class BaiduAdManager final : public IAdManager {
public:
    // The position key of the last interstitial show request, shared by every adapter.
    static inline std::string lastShowFullscreenAdPosition;

    void init(const std::string& appID, const std::string& appKey, const AdConfig& config) override;
    void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> loadListener) override;
    void preloadFullScreenAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> loadListener) override;
    void hideBanner() override;
    void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> showListener) override;
    void showFullScreenAd(std::shared_ptr<AdShowListener> showListener, const std::string& position) override;
    void showRewardVideo(std::shared_ptr<AdShowListener> showListener, const std::string& position) override;
    bool canShowAd(const std::string& codeID) override;
    bool canShowRewardAd() override { return canShowAd(config.rewardID); }
    bool canShowFullScreenAd() override { return canShowAd(config.interstitialID); }
    std::optional<AdConfig> getConfig() override { return config; }

    AdConfig config;

private:
    // The code's wrapper, made on first use; none when the code already names another kind.
    template <class Wrapper, class... Args>
    Wrapper* WrapperFor(const std::string& code, Args... args);
    // Preloads unless the wrapper is loading or holds a loaded advert.
    void Preload(DuFullScreenAdWrapper* wrapper, std::shared_ptr<AdLoadListener> loadListener);

    std::map<std::string, std::unique_ptr<DuAdWrapper>> adInstances;
};
