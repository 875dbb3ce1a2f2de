// A network adapter for tests: answers readiness as told and keeps what it was asked to do, with
// the listener of the last show request so a test can play the network's answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/IAdManager.h"

namespace ads_test {

struct FakeAdapterLog {
    std::vector<std::string> calls;  // "<adapter>:<call>[:position]"
    std::shared_ptr<AdShowListener> lastShowListener;
};

class FakeAdapter final : public IAdManager {
public:
    FakeAdapter(std::string name, std::shared_ptr<FakeAdapterLog> log, bool ready) : name_(std::move(name)), log_(std::move(log)), ready_(ready) {}

    void init(const std::string&, const std::string&, const AdConfig&) override { Note("init"); }
    void preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener>) override { Note("preloadReward"); }
    void preloadFullScreenAd(int, int, bool, std::shared_ptr<AdLoadListener>) override { Note("preloadInterstitial"); }
    void hideBanner() override { Note("hideBanner"); }
    void showBannerAd(int, int, bool, std::shared_ptr<AdShowListener>) override { Note("showBanner"); }
    void showFullScreenAd(std::shared_ptr<AdShowListener> l, const std::string& position) override {
        Note("showInterstitial:" + position);
        log_->lastShowListener = std::move(l);
    }
    void showRewardVideo(std::shared_ptr<AdShowListener> l, const std::string& position) override {
        Note("showReward:" + position);
        log_->lastShowListener = std::move(l);
    }
    bool canShowAd(const std::string&) override { return ready_; }
    bool canShowRewardAd() override { return ready_; }
    bool canShowFullScreenAd() override { return ready_; }
    std::optional<AdConfig> getConfig() override { return std::nullopt; }

private:
    void Note(const std::string& call) { log_->calls.push_back(name_ + ":" + call); }
    std::string name_;
    std::shared_ptr<FakeAdapterLog> log_;
    bool ready_;
};

}  // namespace ads_test
