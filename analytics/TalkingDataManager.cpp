/*
 * Sends each game event to the two general analytics calls and to whichever of the two plugins is
 * present. Start opens the services and records which plugins exist; those flags gate the plugin
 * calls, so an event sent before Start skips both plugins. A change of the user label is passed on
 * through a subscription, and OnDestroy closes the services only if Start opened them.
 */
#include "analytics/TalkingDataManager.h"

#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "config/Utils.h"
#include "engine/bridge/Device.h"
#include "engine/core/Log.h"

namespace {
engine::bridge::Analytics& Services() { return engine::bridge::Device::analytics(); }
}  // namespace

void TalkingDataManager::CreatedValidly() {
    SetNeeds(NeedsNone);
    Own(ConfigManager::OnUpdateUserLabel.Subscribe([this] { UpdateUserLabel(); }));
    Own(ConfigManager::OnAttributionKey.Subscribe([](const std::string& key) { Services().initAttribution(key); }));
}

void TalkingDataManager::Start() {
    // A component that is not the current instance opens nothing, and its started_ stays false, so
    // its OnDestroy does not close the services under the real one.
    if (instance.Get() != this) return;
    started_ = true;
    Services().onStart(AppConfig::Instance().GetLocalizedConfig().talkingDataKey, channelId);
    Services().initTracking(installTrackingKey, "ios_default");
    firebase_ = Services().hasPlugin(FirebasePlugin);
    facebook_ = Services().hasPlugin(FacebookPlugin);
    if (firebase_) Services().pluginInit(FirebasePlugin);
    if (facebook_) Services().pluginInit(FacebookPlugin);
    trackEvent("EnterGame");
    // A label update arriving before Start finds firebase_ still false and sends nothing, so the
    // label is sent again here.
    UpdateUserLabel();
}

void TalkingDataManager::OnDestroy() {
    if (!started_) return;
    Services().onEnd();
    engine::Log::Info("onDestroy");
}

void TalkingDataManager::trackEvent(const std::string& eventName, const std::optional<Parameters>& parameters) {
    std::optional<std::string> json;
    if (parameters) json = Utils::DictionaryToJson(*parameters);
    engine::Log::Info("analytics: " + eventName);
    // Shared by the calls without parameters; both branches of the choice below are then
    // references and no map is copied.
    static const Parameters none;
    Services().onEvent(eventName, ConfigManager::GetUserLabel(), parameters ? *parameters : none);
    Services().trackEvent(eventName);
    if (firebase_) Services().pluginLogEvent(FirebasePlugin, eventName, json);
    if (facebook_) Services().pluginLogEvent(FacebookPlugin, eventName, json);
}

void TalkingDataManager::UpdateUserLabel() {
    const std::string label = ConfigManager::GetUserLabel();
    if (label.empty()) return;
    if (firebase_) Services().pluginSetUserProperty(FirebasePlugin, label, "UserABTag");
}

void TalkingDataManager::Track(const std::string& eventName, const std::optional<Parameters>& parameters) {
    if (TalkingDataManager* self = instance.Get(); self && !self->destroying()) {
        self->trackEvent(eventName, parameters);
        return;
    }
    engine::Log::Warning("analytics is not running; event " + eventName + " not sent");
}
