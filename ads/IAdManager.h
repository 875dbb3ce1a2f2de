// The interface of the ad network adapters (and of the fan-out over them). Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/AdListeners.h"
#include "config/AdConfig.h"

// Preloading and showing are separate steps with separate listeners: a load listener goes in with
// the preload call, a show listener with the show call. Listeners come as shared pointers by
// value, so an implementation can keep one after the call returns.
class IAdManager {
public:
    virtual ~IAdManager() = default;
    virtual void init(const std::string& appID, const std::string& appKey, const AdConfig& config) = 0;
    virtual void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> loadListener) = 0;
    virtual void preloadFullScreenAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> loadListener) = 0;
    virtual void hideBanner() = 0;
    virtual void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> showListener) = 0;
    virtual void showFullScreenAd(std::shared_ptr<AdShowListener> showListener, const std::string& position) = 0;
    virtual void showRewardVideo(std::shared_ptr<AdShowListener> showListener, const std::string& position) = 0;
    virtual bool canShowAd(const std::string& codeID) = 0;
    virtual bool canShowRewardAd() = 0;
    virtual bool canShowFullScreenAd() = 0;
    // An adapter with no configuration to give can return an empty optional, so callers must check
    // before reading.
    virtual std::optional<AdConfig> getConfig() = 0;
};
