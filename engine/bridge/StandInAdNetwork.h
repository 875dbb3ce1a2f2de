// The desktop stand-in of the ad network, which behaves like a real one: loads finish (or fail)
// after a delay on the network's own thread, and every listener event comes from that thread. A
// video shows a full-screen card with a countdown and a close button (closing before the end
// earns nothing), an interstitial a card that can be closed, the banner a strip at the bottom of
// the screen. Placement calls and the cards run on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/AdNetwork.h"

namespace engine::bridge {

struct StandInAdSettings {
    // Turns the stand-in's Chinese source texts into the game's language; none: shown as they are.
    std::function<std::string(const std::string&)> translate;
    double loadSeconds = 1.5;   // real seconds from load() to its answer
    double fillRate = 1.0;      // share of loads that succeed (the rest fail with error code 3)
    double videoSeconds = 5;    // how long a video must be watched to earn its reward
    double eventSeconds = 0.05;  // the network's delay before it reports a shown card or a click
    std::uint64_t seed = 7;
};

class StandInAdNetwork final : public AdNetwork {
public:
    enum class Card { None, Video, Interstitial };
    static constexpr int NoFillErrorCode = 3;
    static constexpr int NotLoadedErrorCode = 5;

    explicit StandInAdNetwork(StandInAdSettings settings = {});
    ~StandInAdNetwork() override;

    std::unique_ptr<VideoPlacement> CreateVideo(int code, std::shared_ptr<VideoListener> listener) override;
    std::unique_ptr<InterstitialPlacement> CreateInterstitial(int code, std::shared_ptr<InterstitialListener> listener) override;
    std::unique_ptr<BannerPlacement> CreateBanner(int code, BannerPosition position, std::shared_ptr<BannerListener> listener) override;

    // What the stand-in shows now; main thread.
    Card card() const;
    float videoSecondsLeft() const;
    bool bannerShown() const;
    // What a person's press does: the card's close button, a tap on the card or the banner.
    void PressClose();
    void PressCard();
    void PressBanner();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace engine::bridge
