// One wrapper per ad placement of the network adapter: it owns the placement's facade and turns
// the placement's events into calls of the current load and show listeners. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/AdListeners.h"
#include "ads/BannerAd.h"
#include "ads/InterstitialAd.h"
#include "ads/VideoAd.h"

class DuAdWrapper {
public:
    virtual ~DuAdWrapper() = default;
    virtual bool canShowAd() = 0;
    virtual void preload() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool adIsLoading() = 0;

    // The placement code as the network takes it: the whole text in decimal; none otherwise.
    static std::optional<int> ParseCode(const std::string& code);
};

// Shared by the video and interstitial wrappers: the loading flag and the current listeners.
class DuFullScreenAdWrapper : public DuAdWrapper {
public:
    bool adIsLoading() override { return loading_; }
    void SetLoadListener(std::shared_ptr<AdLoadListener> l) { loadListener_ = std::move(l); }
    void SetShowListener(std::shared_ptr<AdShowListener> l) { showListener_ = std::move(l); }
    void hide() override {}

protected:
    explicit DuFullScreenAdWrapper(std::string code) : code_(std::move(code)) {}
    // An error goes to the load listener while loading, else to the show listener.
    void ReportError();

    std::string code_;
    bool loading_ = false;
    std::shared_ptr<AdLoadListener> loadListener_;
    std::shared_ptr<AdShowListener> showListener_;
};

class DuVideoAdWrapper final : public DuFullScreenAdWrapper {
public:
    explicit DuVideoAdWrapper(const std::string& code);
    bool canShowAd() override;
    void preload() override;
    void show() override;

private:
    std::unique_ptr<VideoAd> ad_;  // none when the code is not a number
};

class DuInterstitialAdWrapper final : public DuFullScreenAdWrapper {
public:
    explicit DuInterstitialAdWrapper(const std::string& code);
    bool canShowAd() override;
    void preload() override;
    void show() override;

private:
    std::unique_ptr<InterstitialAd> ad_;
};

class DuBannerAdWrapper final : public DuAdWrapper {
public:
    DuBannerAdWrapper(const std::string& code, AdPosition position);
    bool canShowAd() override { return true; }
    void preload() override {}
    void show() override;
    void hide() override;
    bool adIsLoading() override { return false; }

private:
    std::unique_ptr<BannerAd> ad_;
};
