// The one object the game asks about adverts: it starts the configured networks once the remote
// configuration has arrived with adverts on, keeps one interstitial and one reward video loading,
// answers whether either can be shown now, shows them with a position key, and records when the
// last interstitial closed. A settings object (no stored field). Main thread, except
// OnInterstitialDismissed, which may be called from anywhere.
#pragma once

#include <memory>
#include <string>

#include "ads/CompositeAdManager.h"
#include "engine/tween/Sequence.h"
#include "storage/SettingsObject.h"

class AdManager : public SettingsObject<AdManager> {
public:
    static constexpr double preloadIntervalSeconds = 10;

    void Init();
    // Starts the networks, the banner and the preload loops; the configuration start-up calls it
    // once when adOn is set.
    void InitAd();

    bool canShowFullScreenAd();
    bool canShowRewardAd();
    void ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    void ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    // Each kind has one preload loop; a further call only makes sure it is running.
    void preloadInterstitialAd();
    void preloadRewardAd();
    // Records, in the next frame, now as the last interstitial show time of the user statistics.
    void OnInterstitialDismissed();

    // The fan-out over the networks; none before InitAd.
    CompositeAdManager* adapter() { return adManager_.get(); }
    // Puts another fan-out in place of the configured one (tests drive the flows through it).
    void UseAdapter(std::unique_ptr<CompositeAdManager> adapter) { adManager_ = std::move(adapter); }
    // Drops the networks and loops (a fresh scene in tests; the game never calls it).
    void Reset();

    template <class V>
    void Fields(V&) {}

private:
    engine::Sequence PreloadInterstitialLoop();
    engine::Sequence PreloadRewardLoop();

    std::unique_ptr<CompositeAdManager> adManager_;
    engine::SequenceHandle interstitialLoop_;
    engine::SequenceHandle rewardLoop_;
};
