// When the game asks the player to rate it: after a finish at or above the configured place on the
// result screen (once, unless no configuration arrived), and once more from the new-skin popup when
// the result screen asked. Showing the prompt sends "showComment" and records that it was shown.
// The result screen, the new-skin popup and the developer panel all go through here, each with the
// scene's configuration loader and the screens' analytics. Main thread.
#pragma once

class ConfigManager;
namespace screens {
struct ScreenAnalytics;
}

class RatingPrompt {
public:
    RatingPrompt(ConfigManager& config, const screens::ScreenAnalytics& analytics) : config_(config), analytics_(analytics) {}

    // The result screen's continue button: true when the rule holds for this finishing place (the
    // screen then goes back without an interstitial). Sets `needCommentFlag` then.
    bool OnResultContinue(int playerOrder, bool& needCommentFlag) const;
    // The new-skin popup found its queue empty: asks again, once, when the result screen asked.
    void OnNewSkinQueueEmpty(bool& needCommentFlag) const;
    // The result screen's rule alone.
    bool Eligible(int playerOrder) const;

private:
    void Show() const;

    ConfigManager& config_;
    const screens::ScreenAnalytics& analytics_;
};
