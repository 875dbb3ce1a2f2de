// The banner placement as the game sees it: created with its integer placement code and a screen
// edge; the network's events reach the callbacks on the main thread through Loom, and do nothing
// once the facade is gone. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/AdNetwork.h"

enum class AdPosition { Top = 0, Bottom = 1 };

class BannerAd {
public:
    struct Callbacks {
        std::function<void()> loaded, clicked;
        std::function<void(const std::string& message)> error;
    };

    BannerAd(int code, AdPosition position);
    ~BannerAd();
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    void LoadAd();
    void Show();
    void HideAd();

    void SetLoadedCallback(std::function<void()> f) { callbacks_->loaded = std::move(f); }
    void SetClickedCallback(std::function<void()> f) { callbacks_->clicked = std::move(f); }
    void SetErrorCallback(std::function<void(const std::string&)> f) { callbacks_->error = std::move(f); }

private:
    std::shared_ptr<Callbacks> callbacks_;
    std::unique_ptr<engine::bridge::BannerPlacement> placement_;
};
