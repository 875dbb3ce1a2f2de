// The ad network's device side as the game reaches it: one placement object per reward video,
// interstitial and banner, each created with its integer placement code and a listener. Calls on a
// placement come from the main thread; listener events arrive on the network's own threads and
// must only hand their values on (the game relays them to the main thread).
//
// Writing another backend: implement AdNetwork and the three placements in your own files, make
// listener calls from whatever thread the network uses, and install it with Device::Install.
#pragma once

#include <memory>
#include <string>

namespace engine::bridge {

struct VideoListener {
    virtual ~VideoListener() = default;
    virtual void onStart() = 0;
    virtual void onEnd(bool successfulView, bool callToActionClicked) = 0;
    virtual void onError(int errorCode) = 0;
    virtual void onPlayable() = 0;
    virtual void onClick() = 0;
    virtual void onClose() = 0;
    virtual void onCompleted() = 0;
};

struct InterstitialListener {
    virtual ~InterstitialListener() = default;
    virtual void onDismissed() = 0;
    virtual void onReceive() = 0;
    virtual void onPresent() = 0;
    virtual void onClicked() = 0;
    virtual void onFail(int errorCode) = 0;
};

struct BannerListener {
    virtual ~BannerListener() = default;
    virtual void onLoaded() = 0;
    virtual void onClick() = 0;
    virtual void onError(const std::string& errorMessage) = 0;
};

class VideoPlacement {
public:
    virtual ~VideoPlacement() = default;
    virtual void load() = 0;
    virtual void play() = 0;
};

class InterstitialPlacement {
public:
    virtual ~InterstitialPlacement() = default;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual bool isReadyToShow() = 0;
};

enum class BannerPosition { Top = 0, Bottom = 1 };

class BannerPlacement {
public:
    virtual ~BannerPlacement() = default;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// Listeners are shared with the network, which may call them after the game let go of its
// placement; a listener must stay harmless then.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::unique_ptr<VideoPlacement> CreateVideo(int code, std::shared_ptr<VideoListener> listener) = 0;
    virtual std::unique_ptr<InterstitialPlacement> CreateInterstitial(int code, std::shared_ptr<InterstitialListener> listener) = 0;
    virtual std::unique_ptr<BannerPlacement> CreateBanner(int code, BannerPosition position, std::shared_ptr<BannerListener> listener) = 0;
};

}  // namespace engine::bridge
