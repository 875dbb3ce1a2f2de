// When the game asks the player to rate it: after a finish at or above the configured place on the
// result screen (once, unless no configuration arrived), and once more from the new-skin popup when
// the result screen asked. Showing the prompt sends "showComment" and records that it was shown.
// Without a configuration loader in the scene nothing is asked. The result screen, the new-skin
// popup and the developer panel all go through here. Main thread.
#pragma once

class RatingPrompt {
public:
    // The result screen's continue button: true when the rule holds for this finishing place (the
    // screen then goes back without an interstitial). Sets `needCommentFlag` then.
    static bool OnResultContinue(int playerOrder, bool& needCommentFlag);
    // The new-skin popup found its queue empty: asks again, once, when the result screen asked.
    static void OnNewSkinQueueEmpty(bool& needCommentFlag);
    // The result screen's rule alone.
    static bool Eligible(int playerOrder);

private:
    static void Show();
};
