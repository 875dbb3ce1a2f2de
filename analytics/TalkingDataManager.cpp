/*
 * Passes named events to several analytics services through the device bridge. Creation subscribes
 * to the user label and attribution key events; Start brings the services up and notes which
 * plugins are present, and later calls consult those flags to skip absent ones. Code elsewhere can
 * use the static Track, which forwards to the live instance, with the static helpers building
 * names that vary by match.
 */
#include "analytics/TalkingDataManager.h"

#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "config/Utils.h"
#include "engine/bridge/Device.h"
#include "engine/core/Log.h"

namespace {
engine::bridge::Analytics& Services() { return engine::bridge::Device::analytics(); }
// Level 3 gives "Tournament3_", so GameOverEvent(3) is "Tournament3_GameOver"; with no level it is
// plain "GameOver".
std::string TournamentPrefix(std::optional<int> level) { return level ? "Tournament" + std::to_string(*level) + "_" : ""; }
}  // namespace

void TalkingDataManager::CreatedValidly() {
    SetNeeds(NeedsNone);
    Own(ConfigManager::OnUpdateUserLabel.Subscribe([this] { UpdateUserLabel(); }));
    Own(ConfigManager::OnAttributionKey.Subscribe([](const std::string& key) { Services().initAttribution(key); }));
}

void TalkingDataManager::Start() {
    // A duplicate instance stops here with started_ still false, so destroying it does not end the
    // session of the registered one.
    if (instance.Get() != this) return;
    started_ = true;
    Services().onStart(AppConfig::Instance().GetLocalizedConfig().talkingDataKey, channelId);
    Services().initTracking(installTrackingKey, "ios_default");
    // The flags must be set before the first trackEvent below, or the plugins would miss
    // "EnterGame".
    firebase_ = Services().hasPlugin(FirebasePlugin);
    facebook_ = Services().hasPlugin(FacebookPlugin);
    if (firebase_) Services().pluginInit(FirebasePlugin);
    if (facebook_) Services().pluginInit(FacebookPlugin);
    trackEvent("EnterGame");
    UpdateUserLabel();
}

void TalkingDataManager::OnDestroy() {
    if (!started_) return;
    Services().onEnd();
    engine::Log::Info("onDestroy");
}

void TalkingDataManager::trackEvent(const std::string& eventName, const std::optional<Parameters>& parameters) {
    std::optional<std::string> json;
    // Left unset when no parameters are given, so the plugins receive no JSON while onEvent
    // receives an empty map.
    if (parameters) json = Utils::DictionaryToJson(*parameters);
    engine::Log::Info("+++++++++++++++++++++trackEvent:" + eventName);
    static const Parameters none;
    Services().onEvent(eventName, ConfigManager::GetUserLabel(), parameters ? *parameters : none);
    Services().trackEvent(eventName);
    if (firebase_) Services().pluginLogEvent(FirebasePlugin, eventName, json);
    if (facebook_) Services().pluginLogEvent(FacebookPlugin, eventName, json);
}

// Before Start firebase_ is false, so a label arriving early is not sent; Start calls this again
// once the plugins are up.
void TalkingDataManager::UpdateUserLabel() {
    const std::string label = ConfigManager::GetUserLabel();
    if (label.empty()) return;
    if (firebase_) Services().pluginSetUserProperty(FirebasePlugin, label, "UserABTag");
}

void TalkingDataManager::Track(const std::string& eventName, const std::optional<Parameters>& parameters) {
    // An instance already being destroyed counts as none.
    if (TalkingDataManager* self = instance.Get(); self && !self->destroying()) {
        self->trackEvent(eventName, parameters);
        return;
    }
    engine::Log::Warning("analytics is not running; event " + eventName + " not sent");
}

// Takes a flag rather than a level, so the tournament name carries no number, unlike the game-over
// and win or fail names.
std::string TalkingDataManager::GameStartEvent(bool tournament) { return tournament ? "Tournament_GameStart" : "GameStart"; }
std::string TalkingDataManager::GameOverEvent(std::optional<int> level) { return TournamentPrefix(level) + "GameOver"; }
std::string TalkingDataManager::WinOrFailEvent(bool won, std::optional<int> level) {
    return TournamentPrefix(level) + (won ? "Win" : "Fail");
}
// The level comes last here: 3 gives "TournamentStartGame_3".
std::string TalkingDataManager::TournamentStartGameEvent(int level) { return "TournamentStartGame_" + std::to_string(level); }
std::string TalkingDataManager::CommentClickEvent(const std::string& answer) { return "commentClick_" + answer; }
std::string TalkingDataManager::ClickRewardEvent(const std::string& source) { return "ClickReward_" + source; }
