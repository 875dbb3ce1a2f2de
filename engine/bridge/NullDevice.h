// The null backend of every device kind: nothing loads, nothing is ever ready, no event is sent,
// the rating dialog never opens and the vibrator stays still. The default off the phone.
#pragma once

#include "engine/bridge/AdNetwork.h"
#include "engine/bridge/DeviceServices.h"

namespace engine::bridge {

class NullAdNetwork final : public AdNetwork {
public:
    std::unique_ptr<VideoPlacement> CreateVideo(int code, std::shared_ptr<VideoListener> listener) override;
    std::unique_ptr<InterstitialPlacement> CreateInterstitial(int code, std::shared_ptr<InterstitialListener> listener) override;
    std::unique_ptr<BannerPlacement> CreateBanner(int code, BannerPosition position, std::shared_ptr<BannerListener> listener) override;
};

// Also the base of backends that serve only some of the analytics services.
class NullAnalytics : public Analytics {
public:
    void onStart(const std::string&, const std::string&) override {}
    void onEvent(const std::string&, const std::string&, const Parameters&) override {}
    void onEnd() override {}
    void initTracking(const std::string&, const std::string&) override {}
    void trackEvent(const std::string&) override {}
    void initAttribution(const std::string&) override {}
    bool hasPlugin(const std::string&) override { return false; }
    void pluginInit(const std::string&) override {}
    void pluginLogEvent(const std::string&, const std::string&, const std::optional<std::string>&) override {}
    void pluginSetUserProperty(const std::string&, const std::string&, const std::string&) override {}
};

class NullRatingDialog final : public RatingDialog {
public:
    void setFirstShowTime(int) override {}
    void showRatingDialogUntilPermit() override {}
    void SetReportHandler(ReportHandler) override {}
};

class NullVibrator final : public Vibrator {
public:
    void vibrate(std::int64_t) override {}
    void vibrate(const std::vector<std::int64_t>&, int) override {}
    void vibrate() override {}
    void cancel() override {}
};

}  // namespace engine::bridge
