/*
 * Decides whether to ask for a rating, and records the prompt as shown only if the configuration
 * reports that it was.
 */
#include "screens/RatingPrompt.h"

#include "config/ConfigManager.h"
#include "screens/ScreenAnalytics.h"

bool RatingPrompt::Eligible(int playerOrder) const {
    return config_.getCommentOrder() >= playerOrder && config_.needShowComment();
}

void RatingPrompt::Show() const {
    if (!config_.showCommentPrompt()) return;
    analytics_.Track("showComment");
    config_.setCommented();
}

bool RatingPrompt::OnResultContinue(int playerOrder, bool& needCommentFlag) const {
    if (!Eligible(playerOrder)) return false;
    needCommentFlag = true;
    Show();
    return true;
}

void RatingPrompt::OnNewSkinQueueEmpty(bool& needCommentFlag) const {
    if (!needCommentFlag) return;
    // Cleared first, so one request leads to one repeat; Eligible is not asked again here.
    needCommentFlag = false;
    Show();
}
