// The fan-out over one adapter per configured ad network, in the configuration's order: preloads
// go to every adapter that serves the kind, a show to the first one that can show it now. The
// adapters are found by name ("<adID capitalised>AdManager"). Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/IAdManager.h"
#include "config/GameConfig.h"

class CompositeAdManager final : public IAdManager {
public:
    using Factory = std::function<std::unique_ptr<IAdManager>()>;
    // Adapter names and how to make each (the game has one: BaiduAdManager).
    static const std::map<std::string, Factory>& Registry();
    // The adapter name an adID selects.
    static std::string AdapterName(const std::string& adID);

    // Takes the variant's adConfigs in order and starts the adapter of each.
    void Init(const GameConfig& gameConfig);

    void init(const std::string&, const std::string&, const AdConfig&) override {}
    void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> loadListener) override;
    void preloadFullScreenAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> loadListener) override;
    void hideBanner() override;
    void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> showListener) override;
    void showFullScreenAd(std::shared_ptr<AdShowListener> showListener, const std::string& position) override;
    void showRewardVideo(std::shared_ptr<AdShowListener> showListener, const std::string& position) override;
    bool canShowAd(const std::string&) override { return false; }
    bool canShowRewardAd() override;
    bool canShowFullScreenAd() override;
    std::optional<AdConfig> getConfig() override { return std::nullopt; }

    // Adds an adapter for `entry` (the start-up does this for each configured network).
    void Add(std::unique_ptr<IAdManager> adapter, const AdConfig& entry);
    std::size_t adapterCount() const { return adapters_.size(); }

private:
    struct Entry {
        std::unique_ptr<IAdManager> adapter;
        AdConfig config;
    };
    template <class Pred, class F>
    void ForEach(Pred serves, F&& f);
    template <class Pred, class F>
    bool First(Pred serves, F&& f);

    std::vector<Entry> adapters_;
    GameConfig gameConfig_;
};
