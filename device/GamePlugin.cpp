/*
 * Links the rating dialog with the game in both directions: a configuration event opens it, and
 * the player's answer is tracked as an analytics event.
 */
#include "device/GamePlugin.h"

#include "ads/Loom.h"
#include "analytics/TalkingDataManager.h"
#include "config/AnalyticsEvents.h"
#include "config/ConfigManager.h"
#include "device/AppRater.h"
#include "engine/bridge/Device.h"

void GamePlugin::CreatedValidly() {
    SetNeeds(NeedsNone);
    Own(ConfigManager::OnShowRatingDialog.Subscribe([] {
        AppRater::SetFirstShowTime(0);
        AppRater::ShowRatingDialog();
    }));
    // The queued call copies the text and looks the plugin up only when it runs, since the plugin
    // may be gone by then; the answer is then dropped.
    engine::bridge::Device::rating().SetReportHandler([](const std::string& action) {
        Loom::QueueOnMainThread([action] {
            if (GamePlugin* plugin = instance.Get(); plugin && !plugin->destroying()) plugin->reportComment(action);
        });
    });
}

void GamePlugin::reportComment(const std::string& action) { TalkingDataManager::Track(AnalyticsEvents::CommentClick(action)); }
