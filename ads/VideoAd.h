// The reward-video placement as the game sees it: created with its integer placement code, it asks
// the device's ad network for the placement and relays the network's events, which arrive on the
// network's threads, to its callbacks on the main thread through Loom. An event that arrives after
// the facade is gone does nothing. Main thread, except `isAdPlayable`, which the network sets.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/bridge/AdNetwork.h"

class VideoAd {
public:
    struct Callbacks {
        std::function<void()> start, click, close, completed, playable;
        std::function<void(int code)> error;
        std::function<void(bool successfulView, bool callToActionClicked)> end;
        std::atomic<bool> isAdPlayable{false};
    };

    explicit VideoAd(int code);
    ~VideoAd();
    VideoAd(const VideoAd&) = delete;
    VideoAd& operator=(const VideoAd&) = delete;

    void LoadAd();
    void PlayAdVideo();
    bool isAdPlayable() const { return callbacks_->isAdPlayable; }
    int code() const { return code_; }

    void SetStartCallback(std::function<void()> f) { callbacks_->start = std::move(f); }
    void SetClickCallback(std::function<void()> f) { callbacks_->click = std::move(f); }
    void SetCloseCallback(std::function<void()> f) { callbacks_->close = std::move(f); }
    void SetCompletedCallback(std::function<void()> f) { callbacks_->completed = std::move(f); }
    void SetPlayableCallback(std::function<void()> f) { callbacks_->playable = std::move(f); }
    void SetErrorCallback(std::function<void(int)> f) { callbacks_->error = std::move(f); }
    void SetEndCallback(std::function<void(bool, bool)> f) { callbacks_->end = std::move(f); }

private:
    int code_;
    std::shared_ptr<Callbacks> callbacks_;
    std::unique_ptr<engine::bridge::VideoPlacement> placement_;
};
