// The interstitial placement as the game sees it: created with its integer placement code; the
// network's events reach the callbacks on the main thread through Loom, and do nothing once the
// facade is gone. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "engine/bridge/AdNetwork.h"

class InterstitialAd {
public:
    struct Callbacks {
        std::function<void()> dismissed, receive, present, clicked;
        std::function<void(int code)> error;
    };

    explicit InterstitialAd(int code);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd();
    bool IsReadyToShow();
    void ShowAd();
    int code() const { return code_; }

    void SetDismissedCallback(std::function<void()> f) { callbacks_->dismissed = std::move(f); }
    void SetReceiveCallback(std::function<void()> f) { callbacks_->receive = std::move(f); }
    void SetPresentCallback(std::function<void()> f) { callbacks_->present = std::move(f); }
    void SetClickedCallback(std::function<void()> f) { callbacks_->clicked = std::move(f); }
    void SetErrorCallback(std::function<void(int)> f) { callbacks_->error = std::move(f); }

private:
    int code_;
    std::shared_ptr<Callbacks> callbacks_;
    std::unique_ptr<engine::bridge::InterstitialPlacement> placement_;
};
