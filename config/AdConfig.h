// One ad network of a configuration variant, in the remote document's member order. Identifiers
// are opaque texts the document supplies; none is built into the game.
#pragma once

#include <string>

struct AdConfig {
    std::string adID;  // the network's name; its ad manager is found by it
    bool enableInterstitial = false;
    bool enableReward = false;
    bool enableBanner = false;
    std::string appID;
    std::string rewardID;        // placement code, a decimal integer as text
    std::string interstitialID;  // placement code, a decimal integer as text
    std::string bannerID;        // placement code, a decimal integer as text
    std::string appKey;
    bool isMtgInterstitialVideo = false;
    int notifyAdID = 0;
    std::string testDevices;
    std::string extraInfo;

    template <class V>
    void Fields(V& v) {
        v("adID", adID)("enableInterstitial", enableInterstitial)("enableReward", enableReward)(
            "enableBanner", enableBanner)("appID", appID)("rewardID", rewardID)("interstitialID", interstitialID)(
            "bannerID", bannerID)("appKey", appKey)("isMtgInterstitialVideo", isMtgInterstitialVideo)(
            "notifyAdID", notifyAdID)("testDevices", testDevices)("extraInfo", extraInfo);
    }
};
