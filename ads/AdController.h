// The advert flows the screens use: a reward video for a bonus (extra life, roulette spin, double
// experience, or any other source by name) and the interstitial after a match. Each reward flow
// sends its analytics event, shows the notice when no video is ready, else shows the video with a
// position key and calls `success` once it was watched to its end, `failure` on an error or a
// dismissal; a video closed early calls neither. Each request answers at most once, and not at
// all once the controller is gone (the scene ended); a caller that may go away before its video
// ends guards its own callbacks. The per-scene singleton; main thread.
#pragma once

#include <functional>
#include <string>

#include "config/EvalUtils.h"
#include "engine/rx/Subject.h"
#include "flow/SingletonComponent.h"

class AdController : public SingletonComponent<AdController> {
public:
    using Callback = std::function<void()>;

    // Translated, for the message banner of the screens (the no-video notice).
    static inline engine::Subject<std::string> OnShowMessage;
    static constexpr const char* VideoNotLoadText = "视频加载中,请稍后再试哦!";
    static constexpr const char* InterstitialPosition = "Roulette";

    void ShowRewardWhenGetExtendLife(Callback success, Callback failure);
    void ShowRewardBeforeSpineRoulette(Callback success, Callback failure);
    void ShowRewardWhenDoubleExp(Callback success, Callback failure);
    // `from`: HomePromptLife, TryNewSkin_Home, TryNewSkin_SkinUI, TournamentClearCD, ...
    void ShowRewardAd(Callback success, Callback failure, const std::string& from);
    // Runs `action` at once; then shows an interstitial when the configured condition allows and
    // one is loaded. A condition that cannot be evaluated shows none.
    void ShowIntersticialWhenGameEnd(Callback action);
    void ShowVideoNotLoadMessage();

    // The variables the interstitial condition sees after this match.
    static EvalValues InterstitialConditionValues();
    // Whether `condition` allows an interstitial with these variables; false when it cannot be
    // evaluated (logged).
    static bool InterstitialAllowed(const std::string& condition, const EvalValues& values);

protected:
    void CreatedValidly() override;

private:
    // Returns false when no video was ready (the notice was shown instead).
    bool ShowReward(Callback success, Callback failure, const std::string& key);
};
