/*
 * Turns placement codes into network placements and their callbacks into listener events, log
 * lines and analytics. The full-screen wrappers raise loading_ when a preload begins and lower it
 * on an error or when the advert ends; the flag also decides which listener hears of an error. A
 * code that cannot be parsed leaves ad_ empty, so the wrapper exists but is never ready and its
 * show does nothing. The banner has no listener and loads as soon as it is built.
 */
#include "ads/DuAdWrapper.h"

#include <charconv>

#include "ads/BaiduAdManager.h"
#include "analytics/TalkingDataManager.h"
#include "engine/core/Log.h"

// The whole text has to be one int. "123" gives 123, "12a" is refused because parsing stops before
// the end, and "99999999999" because it does not fit in a 32-bit int. Spaces and a leading plus
// are refused too.
std::optional<int> DuAdWrapper::ParseCode(const std::string& code) {
    int value = 0;
    const char* end = code.data() + code.size();
    auto [ptr, ec] = std::from_chars(code.data(), end, value);
    if (code.empty() || ec != std::errc() || ptr != end) {
        engine::Log::Error("ad placement code is not a decimal number: \"" + code + "\"; the placement is not used");
        return std::nullopt;
    }
    return value;
}

// While loading_ is set the error belongs to the load listener, and if there is none nobody is
// told; the show listener does not stand in. The flag drops in either case, so it does not hold
// back the next preload.
void DuFullScreenAdWrapper::ReportError() {
    if (loading_) {
        if (loadListener_) loadListener_->onError(code_, "");
    } else if (showListener_) {
        showListener_->onError(code_, "");
    }
    loading_ = false;
}

DuVideoAdWrapper::DuVideoAdWrapper(const std::string& code) : DuFullScreenAdWrapper(code) {
    std::optional<int> number = ParseCode(code);
    if (!number) return;
    ad_ = std::make_unique<VideoAd>(*number);
    // The callbacks keep a plain pointer to this wrapper, so it must not change address. The
    // adapter's map holds it through a unique_ptr, which keeps it in place.
    ad_->SetErrorCallback([this](int errorCode) {
        engine::Log::Info("DuAd_VideoAdError code:" + std::to_string(errorCode));
        ReportError();
    });
    ad_->SetStartCallback([] { engine::Log::Info("DuAd_VideoAdStart"); });
    ad_->SetCompletedCallback([this] {
        engine::Log::Info("DuAd_VideoCompleted");
        loading_ = false;
        // Watched to its end: the reward signal.
        if (showListener_) showListener_->onClose(code_);
    });
    // Closing alone is not passed to the show listener, so a video stopped early earns nothing.
    ad_->SetCloseCallback([this] {
        engine::Log::Info("DuAd_VideoAdClose");
        loading_ = false;
    });
}

bool DuVideoAdWrapper::canShowAd() { return ad_ && ad_->isAdPlayable(); }

void DuVideoAdWrapper::preload() {
    engine::Log::Info("VideoAd.preload");
    // Raised before the load begins, so an error reported from within LoadAd already counts as a
    // load error.
    loading_ = true;
    if (ad_) ad_->LoadAd();
}

void DuVideoAdWrapper::show() {
    if (ad_) ad_->PlayAdVideo();
}

DuInterstitialAdWrapper::DuInterstitialAdWrapper(const std::string& code) : DuFullScreenAdWrapper(code) {
    std::optional<int> number = ParseCode(code);
    if (!number) return;
    ad_ = std::make_unique<InterstitialAd>(*number);
    ad_->SetErrorCallback([this](int errorCode) {
        engine::Log::Info("intertitialAdError, code=" + std::to_string(errorCode));
        ReportError();
    });
    ad_->SetPresentCallback([this] {
        engine::Log::Info("InterstitialAdPresent");
        if (showListener_) showListener_->onAdShow(code_);
        // The position is read when the event arrives, from the value shared by the adapters, so
        // it names the latest interstitial request.
        TalkingDataManager::Track("DUInterstitial_Show", TalkingDataManager::Parameters{{"position", BaiduAdManager::lastShowFullscreenAdPosition}});
    });
    ad_->SetClickedCallback([this] {
        engine::Log::Info("InterstitialAdClicked");
        if (showListener_) showListener_->onAdClicked(code_);
        TalkingDataManager::Track("DUInterstitial_Click", TalkingDataManager::Parameters{{"position", BaiduAdManager::lastShowFullscreenAdPosition}});
    });
    ad_->SetReceiveCallback([] { engine::Log::Info("InterstitialAdReceive"); });
    ad_->SetDismissedCallback([this] {
        engine::Log::Info("InterstitialAdDismissed");
        // A dismissed interstitial is reported as onClose, not onDissmiss; a listener that must
        // notice the end of the advert has to set closed.
        if (showListener_) showListener_->onClose(code_);
        loading_ = false;
    });
}

bool DuInterstitialAdWrapper::canShowAd() { return ad_ && ad_->IsReadyToShow(); }

void DuInterstitialAdWrapper::preload() {
    engine::Log::Info("InterstitialAd.preload");
    loading_ = true;
    if (ad_) ad_->LoadAd();
}

void DuInterstitialAdWrapper::show() {
    engine::Log::Info("InterstitialAd.show");
    if (ad_) ad_->ShowAd();
}

DuBannerAdWrapper::DuBannerAdWrapper(const std::string& code, AdPosition position) {
    std::optional<int> number = ParseCode(code);
    if (!number) return;
    ad_ = std::make_unique<BannerAd>(*number, position);
    ad_->SetErrorCallback([](const std::string& message) { engine::Log::Info("BannerAdError:" + message); });
    ad_->SetLoadedCallback([] { engine::Log::Info("BannerAdLoaded"); });
    ad_->SetClickedCallback([] {
        engine::Log::Info("BannerAdClicked");
        TalkingDataManager::Track("DUBanner_Click");
    });
    // Loaded here because the adapter's preload path takes full-screen wrappers only. The
    // callbacks are set beforehand, so the first load event is not missed.
    ad_->LoadAd();
}

void DuBannerAdWrapper::show() {
    if (ad_) ad_->Show();
}

void DuBannerAdWrapper::hide() {
    if (ad_) ad_->HideAd();
}
