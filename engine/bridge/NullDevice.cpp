/*
 * Hands out ad placements that ignore their code and drop their listener, so a caller can load and
 * show as usual on a device without ads and hears nothing back.
 */
#include "engine/bridge/NullDevice.h"

namespace engine::bridge {
namespace {

class NullVideo final : public VideoPlacement {
public:
    void load() override {}
    void play() override {}
};

class NullInterstitial final : public InterstitialPlacement {
public:
    void load() override {}
    void show() override {}
    // Stays false even after load(), so code that waits for readiness before show() never gets
    // that far.
    bool isReadyToShow() override { return false; }
};

class NullBanner final : public BannerPlacement {
public:
    void load() override {}
    void show() override {}
    void hide() override {}
};

}  // namespace

std::unique_ptr<VideoPlacement> NullAdNetwork::CreateVideo(int, std::shared_ptr<VideoListener>) {
    return std::make_unique<NullVideo>();
}
std::unique_ptr<InterstitialPlacement> NullAdNetwork::CreateInterstitial(int, std::shared_ptr<InterstitialListener>) {
    return std::make_unique<NullInterstitial>();
}
std::unique_ptr<BannerPlacement> NullAdNetwork::CreateBanner(int, BannerPosition, std::shared_ptr<BannerListener>) {
    return std::make_unique<NullBanner>();
}

}  // namespace engine::bridge
