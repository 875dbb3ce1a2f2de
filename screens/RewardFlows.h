// The reward-video and interstitial calls the screens make, by the ad controller's operation names.
// The scene keeps one, filled from the ad controller, and hands it to the screens (ScreenServices).
// Until it is filled every reward request answers "no video" (the failure action runs) and the
// end-of-game interstitial only runs its action, so the screens behave as they do without ads.
#pragma once

#include <functional>
#include <string>

namespace screens {

struct RewardFlows {
    using Action = std::function<void()>;
    using Reward = std::function<void(Action success, Action failure)>;
    using TaggedReward = std::function<void(Action success, Action failure, const std::string& from)>;

    TaggedReward ShowRewardAd = [](Action, Action failure, const std::string&) { if (failure) failure(); };
    Reward ShowRewardWhenGetExtendLife = NoVideo();
    Reward ShowRewardWhenDoubleExp = NoVideo();
    Reward ShowRewardBeforeSpineRoulette = NoVideo();
    std::function<void(Action)> ShowIntersticialWhenGameEnd = [](Action action) { if (action) action(); };
    // Whether a reward video is ready now (the try-skin offer waits for one).
    std::function<bool()> canShowRewardAd = [] { return false; };

    static Reward NoVideo() {
        return [](Action, Action failure) { if (failure) failure(); };
    }
};

}  // namespace screens
