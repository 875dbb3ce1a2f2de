/*
 * Asks the configuration whether to prompt for a rating and tracks only the prompts it accepts;
 * the caller keeps needCommentFlag between the two entry points.
 */
#include "device/RatingPrompt.h"

#include "analytics/TalkingDataManager.h"
#include "config/ConfigManager.h"

bool RatingPrompt::Eligible(int playerOrder) {
    ConfigManager* config = ConfigManager::Instance();
    // A comment order of 3 admits player orders up to 3, not 4.
    return config && config->getCommentOrder() >= playerOrder && config->needShowComment();
}

void RatingPrompt::Show() {
    ConfigManager* config = ConfigManager::Instance();
    if (!config || !config->showCommentPrompt()) return;
    TalkingDataManager::Track("showComment");
    config->setCommented();
}

bool RatingPrompt::OnResultContinue(int playerOrder, bool& needCommentFlag) {
    if (!Eligible(playerOrder)) return false;
    needCommentFlag = true;
    Show();
    return true;
}

void RatingPrompt::OnNewSkinQueueEmpty(bool& needCommentFlag) {
    if (!needCommentFlag) return;
    // Cleared first, so one flag gives one attempt even if Show declines.
    needCommentFlag = false;
    Show();
}
