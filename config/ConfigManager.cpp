#include "config/ConfigManager.h"

#include <chrono>

#include "config/ConfigValidator.h"
#include "config/detail/Text.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/Prefs.h"

namespace {

std::int64_t UnixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SavePrefs() {
    if (engine::FileWriteResult r = engine::Prefs::Save(); !r.ok()) engine::Log::Error("could not save preferences: " + r.error);
}

}  // namespace

bool ConfigManager::needShowComment() const {
    if (!config_) return true;
    return config_->showComment && engine::Prefs::GetInt(Keys::commented, 0) == 0;
}

void ConfigManager::setCommented() {
    engine::Prefs::SetInt(Keys::commented, 1);
    SavePrefs();
}

bool ConfigManager::showCommentPrompt() {
    OnShowRatingDialog.OnNext();
    return true;
}

std::string ConfigManager::GetUserLabel() { return engine::Prefs::GetString(Keys::userLabel, ""); }

void ConfigManager::AsyncLogin(const std::string& /*name*/) {}

std::string ConfigManager::FormatConfigUrl(std::string_view urlTemplate, std::string_view version, std::int64_t unixMillis) {
    return config_text::ReplaceAll(config_text::ReplaceAll(std::string(urlTemplate), "{0}", version), "{1}", std::to_string(unixMillis));
}

void ConfigManager::CreatedValidly() {
    SetNeeds(NeedsNone);
    engine::GameObject& plugin = scene().CreateGameObject(PluginObjectName);
    pluginObject_ = &plugin;
    OnPluginObjectCreated.OnNext(pluginObject_);
}

void ConfigManager::Start() {
    // A duplicate removes itself at the end of its first frame; it must not download meanwhile.
    if (instance.Get() != this) return;
    engine::Sequences::Start(*this, StartUp());
}

engine::Sequence ConfigManager::StartUp() {
    const AppConfig& app = AppConfig::Instance();
    if (!app.appFlyersKey.empty()) OnAttributionKey.OnNext(app.appFlyersKey);
    while (!configLoaded_) {
        // Offline by choice (a seeded run): every attempt would fail at once, so none is made until
        // the network is allowed again.
        if (engine::Http::offline()) {
            engine::Log::Info("config: offline, no download is attempted");
            co_await engine::wait::until([] { return !engine::Http::offline(); });
        }
        co_await DownloadOnce();
        if (!configLoaded_) co_await engine::wait::seconds(retrySeconds);
    }
    engine::Log::Info(std::string("config: loaded, adverts ") + (config_->adOn ? "on" : "off"));
    if (config_->adOn) OnInitAd.OnNext();
}

engine::Sequence ConfigManager::DownloadOnce() {
    std::string url = AttemptUrl();
    engine::Log::Info("config url:" + url);
    std::optional<engine::HttpResponse> response;
    // Ends the transfer if this sequence is stopped before it completes.
    engine::Subscription request =
        engine::Http::Get(url, [&response](const engine::HttpResponse& r) { response = r; }, downloadOptions);
    co_await engine::wait::until([&response] { return response.has_value(); });
    if (!response->ok()) {
        // A server that stays away would otherwise put the same warning on the console every few
        // seconds for the whole run; the repeats go to the log file only.
        const engine::LogLevel level = failedBefore_ ? engine::LogLevel::Info : engine::LogLevel::Warning;
        engine::Log::Write(level, "config download failed: " + response->error + "; retrying");
        failedBefore_ = true;
        co_return;
    }
    engine::Log::Info(response->body);
    configLoaded_ = Accept(response->body);
    if (!configLoaded_) co_return;

    std::string label = GetUserLabel();
    engine::Log::Info("UserLabel:" + label);
    config_ = group_.GetConfigByLabel(label);
    engine::Prefs::SetString(Keys::userLabel, config_->userLabel);
    SavePrefs();
    engine::Log::Info("UserLabel:" + config_->userLabel);
    if (config_->debugOn) OnShowDebugPanel.OnNext(config_->userLabel);
    OnRefreshTournamentButton.OnNext();
    OnUpdateUserLabel.OnNext();
}

std::string ConfigManager::AttemptUrl() const {
    const AppConfig& app = AppConfig::Instance();
    const std::string& urlTemplate = configUrlTemplate.empty() ? app.GetLocalizedConfig().configURL : configUrlTemplate;
    return FormatConfigUrl(urlTemplate, app.version, UnixMillis());
}

bool ConfigManager::Accept(const std::string& body) {
    std::optional<engine::Json> document = engine::RecordJson::Parse(body);
    std::optional<GameConfigGroup> group = document ? GameConfigGroup::Read(*document) : std::nullopt;
    if (!group) {
        engine::Log::Warning("config: the response is not a configuration document; retrying");
        return false;
    }
    for (const ConfigProblem& p : ConfigValidator::CheckMembers(*document)) engine::Log::Warning("config: " + p.ToString());
    if (group->configs.empty()) {
        engine::Log::Warning("config: the document has no variants; retrying");
        return false;
    }
    group_ = *std::move(group);
    return true;
}
