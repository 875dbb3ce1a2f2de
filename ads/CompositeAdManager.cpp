/*
 * Builds one adapter per known configuration entry and routes requests by the entries' enable
 * flags. ForEach reaches all adapters that serve a kind, while First stops at the first one whose
 * function returns true. The shows and the availability checks both walk the list through First,
 * so configuration order is also priority order.
 */
#include "ads/CompositeAdManager.h"

#include "ads/BaiduAdManager.h"
#include "config/Utils.h"
#include "engine/core/Log.h"

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A new network needs an entry here under the name AdapterName produces.
const std::map<std::string, CompositeAdManager::Factory>& CompositeAdManager::Registry() {
    static const std::map<std::string, Factory> registry = {
        {"BaiduAdManager", [] { return std::make_unique<BaiduAdManager>(); }},
    };
    return registry;
}

// An adID of "baidu" gives "BaiduAdManager", the key of the registry's entry.
std::string CompositeAdManager::AdapterName(const std::string& adID) { return Utils::Capitialize(adID) + "AdManager"; }

// An entry with an unknown name is logged and passed over, so the networks after it still start.
// Adapters are appended to those already there, which is why InitAd makes a new fan-out each time.
void CompositeAdManager::Init(const GameConfig& gameConfig) {
    gameConfig_ = gameConfig;
    for (const AdConfig& entry : gameConfig.adConfigs) {
        engine::Log::Info("Initialize Ad:" + entry.adID);
        auto found = Registry().find(AdapterName(entry.adID));
        if (found == Registry().end()) {
            engine::Log::Error("AdManager is Null![adID=" + entry.adID + "]");
            continue;
        }
        Add(found->second(), entry);
    }
}

// The adapter is initialised before it joins the list, so no request can reach it without its
// configuration.
void CompositeAdManager::Add(std::unique_ptr<IAdManager> adapter, const AdConfig& entry) {
    adapter->init(entry.appID, entry.appKey, entry);
    adapters_.push_back({std::move(adapter), entry});
}

template <class Pred, class F>
void CompositeAdManager::ForEach(Pred serves, F&& f) {
    for (Entry& e : adapters_)
        if (serves(e.config)) f(*e.adapter);
}

// The flag is tested first, so the function never runs on an adapter that does not serve the kind.
// With three entries, the first disabled, the second not ready and the third ready, it runs on the
// second and third and the result is true.
template <class Pred, class F>
bool CompositeAdManager::First(Pred serves, F&& f) {
    for (Entry& e : adapters_)
        if (serves(e.config) && f(*e.adapter)) return true;
    return false;
}

namespace {
bool Reward(const AdConfig& c) { return c.enableReward; }
bool Interstitial(const AdConfig& c) { return c.enableInterstitial; }
bool Banner(const AdConfig& c) { return c.enableBanner; }
}  // namespace

void CompositeAdManager::preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> loadListener) {
    // The adapters share one listener, which may thus hear from several networks; the placement
    // code passed with each event tells them apart.
    ForEach(Reward, [&](IAdManager& a) { a.preloadRewardVideoAd(vertical, loadListener); });
}

void CompositeAdManager::preloadFullScreenAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> loadListener) {
    ForEach(Interstitial, [&](IAdManager& a) { a.preloadFullScreenAd(width, height, vertical, loadListener); });
}

void CompositeAdManager::hideBanner() {
    ForEach(Banner, [](IAdManager& a) { a.hideBanner(); });
}

void CompositeAdManager::showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> showListener) {
    First(Banner, [&](IAdManager& a) {
        a.showBannerAd(width, height, showAtTop, showListener);
        // Returning true without a readiness test ends the walk at the first network that serves
        // banners, so one request never puts up two.
        return true;
    });
}

// Readiness is asked in the same step as the show, so the network that says yes is the one used.
// If none is ready the listener hears nothing, and a caller that needs an answer has to check
// canShowFullScreenAd first.
void CompositeAdManager::showFullScreenAd(std::shared_ptr<AdShowListener> showListener, const std::string& position) {
    First(Interstitial, [&](IAdManager& a) {
        if (!a.canShowFullScreenAd()) return false;
        a.showFullScreenAd(showListener, position);
        return true;
    });
}

void CompositeAdManager::showRewardVideo(std::shared_ptr<AdShowListener> showListener, const std::string& position) {
    First(Reward, [&](IAdManager& a) {
        if (!a.canShowRewardAd()) return false;
        a.showRewardVideo(showListener, position);
        return true;
    });
}

bool CompositeAdManager::canShowRewardAd() {
    return First(Reward, [](IAdManager& a) { return a.canShowRewardAd(); });
}

bool CompositeAdManager::canShowFullScreenAd() {
    return First(Interstitial, [](IAdManager& a) { return a.canShowFullScreenAd(); });
}
