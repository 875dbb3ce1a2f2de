#include "screens/RatingPrompt.h"

#include "config/ConfigManager.h"
#include "screens/ScreenAnalytics.h"

namespace {

// The loader of the scene, never one made on demand (that would start a download).
ConfigManager* SceneConfig() { return ConfigManager::Instance(); }

}  // namespace

bool RatingPrompt::Eligible(int playerOrder) {
    ConfigManager* config = SceneConfig();
    return config && config->getCommentOrder() >= playerOrder && config->needShowComment();
}

void RatingPrompt::Show() {
    ConfigManager* config = SceneConfig();
    if (!config || !config->showCommentPrompt()) return;
    screens::ScreenAnalytics::Track("showComment");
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
    needCommentFlag = false;
    Show();
}
