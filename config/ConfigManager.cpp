/*
 * Obtains a configuration document, picks one variant from it by the stored user label and
 * announces the result through events. Start runs a single sequence: with offlineStart set it
 * first adopts a kept or shipped document, and then it downloads until a server's document can be
 * read. Both routes go through ReadDocument and end in Adopt, which replaces group_, config_ and
 * source_ together. A readable download also stores the assigned label and, with offlineStart, the
 * document text, and the next start picks up both.
 */
#include "config/ConfigManager.h"

#include <chrono>
#include <filesystem>

#include "config/ConfigValidator.h"
#include "config/detail/Text.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

namespace {

std::int64_t UnixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SavePrefs() {
    if (engine::FileWriteResult r = engine::Prefs::Save(); !r.ok()) engine::Log::Error("could not save preferences: " + r.error);
}

}  // namespace

// Before any document is adopted the answer is true without looking at the stored flag; afterwards
// the variant must ask for comments and the flag must still be 0.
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

// The version goes in first, then the time: "v={0}&t={1}" with version 1.2 and time 5 becomes
// "v=1.2&t=5".
std::string ConfigManager::FormatConfigUrl(std::string_view urlTemplate, std::string_view version, std::int64_t unixMillis) {
    return config_text::ReplaceAll(config_text::ReplaceAll(std::string(urlTemplate), "{0}", version), "{1}", std::to_string(unixMillis));
}

void ConfigManager::CreatedValidly() {
    SetNeeds(NeedsNone);
    engine::GameObject& plugin = scene().CreateGameObject(PluginObjectName);
    // Stored before the event fires, so a subscriber that reads the member already finds the
    // object.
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
    // Lets the game run on a local variant, adverts included, while the first download is still
    // pending.
    if (offlineStart) {
        AdoptOfflineDocument();
        StartAdsIfOn();
    }
    // Only a readable download sets configLoaded_, so a kept or shipped document adopted above
    // does not end this loop.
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
    // Does nothing when the local variant already started the adverts; it matters when that
    // variant had them off, or there was none, and the server's has them on.
    StartAdsIfOn();
}

engine::Sequence ConfigManager::DownloadOnce() {
    std::string url = AttemptUrl();
    engine::Log::Info("config url:" + url);
    // Declared before the subscription and therefore destroyed after it, because the callback
    // writes here by reference.
    std::optional<engine::HttpResponse> response;
    // Ends the transfer if this sequence is stopped before it completes.
    engine::Subscription request =
        engine::Http::Get(url, [&response](const engine::HttpResponse& r) { response = r; }, downloadOptions);
    co_await engine::wait::until([&response] { return response.has_value(); });
    if (!response->ok()) {
        // A server that stays away would otherwise put the same warning on the console every few
        // seconds for the whole run; the repeats go to the log file only, and so does every failure
        // while a kept or shipped document stands in.
        const bool warn = !failedBefore_ && source_ == Source::None;
        engine::Log::Write(warn ? engine::LogLevel::Warning : engine::LogLevel::Info,
                           "config download failed: " + response->error + "; retrying");
        failedBefore_ = true;
        co_return;
    }
    engine::Log::Info(response->body);
    std::optional<GameConfigGroup> group = ReadDocument(response->body, "config");
    // An unreadable document leaves this false, and StartUp then tries again after retrySeconds
    // just as it does after a failed transfer.
    configLoaded_ = group.has_value();
    if (!configLoaded_) co_return;

    std::string label = GetUserLabel();
    engine::Log::Info("UserLabel:" + label);
    // ReadDocument has already refused a document without variants, which this dereference relies
    // on. The variant is copied out because the group is moved away below.
    GameConfig variant = *group->GetConfigByLabel(label);
    // Stores the label of the variant actually chosen, which may differ from the one asked for, so
    // that the next start looks up this variant.
    engine::Prefs::SetString(Keys::userLabel, variant.userLabel);
    SavePrefs();
    engine::Log::Info("UserLabel:" + variant.userLabel);
    // Keeps the text as received, not the parsed group, so the next start reads it through the
    // same ReadDocument.
    if (offlineStart) KeepDocument(response->body);
    Adopt(*std::move(group), std::move(variant), Source::Server);
}

void ConfigManager::AdoptOfflineDocument() {
    const std::filesystem::path kept = engine::DataDirectory::Get() / KeptDocumentName;
    std::optional<GameConfigGroup> group;
    Source source = Source::Kept;
    engine::FileReadResult read = engine::AtomicFile::Load(kept, engine::AtomicFile::Links::Refuse);
    // A kept text that does not parse is moved aside, while a file that cannot be read stays where
    // it is. Any other status falls through without a log line; all of these end at the shipped
    // document.
    if (read.status == engine::FileReadResult::Status::Read) {
        group = ReadDocument(read.text, "");
        if (!group) {
            const auto aside = engine::AtomicFile::KeepAside(kept);
            engine::Log::Warning("config: the kept document " + kept.string() + " is damaged; set aside as " +
                                 (aside ? aside->string() : std::string("(could not be moved)")) +
                                 ", starting from the shipped one");
        }
    } else if (read.status == engine::FileReadResult::Status::Unreadable) {
        engine::Log::Info("config: the kept document cannot be read (" + read.error + "); starting from the shipped one");
    }
    if (!group) {
        source = Source::Shipped;
        if (std::optional<std::string> shipped = engine::Resources::LoadText(ShippedDocument))
            group = ReadDocument(*shipped, "");
        if (!group) {
            engine::Log::Error(std::string("config: the shipped document ") + ShippedDocument + " is missing or not a configuration");
            // Nothing is adopted here, so config_ stays as it was and StartUp goes on to the
            // download.
            return;
        }
    }
    // The stored label's variant, else the first with weight (a draw of 0: the shared random
    // generator is left alone); the label is stored only when a server assigns it.
    GameConfig variant = *group->GetConfigByLabel(GetUserLabel(), [] { return 0; });
    engine::Log::Info(std::string("config: until a server answers, variant ") + variant.userLabel + " of the " +
                      (source == Source::Kept ? "kept" : "shipped") + " document");
    Adopt(*std::move(group), std::move(variant), source);
}

// All three members are set before the first event, so subscribers see the new variant. One run
// can come through here twice, first with a local document and then with the server's, so
// subscribers have to cope with repeated events.
void ConfigManager::Adopt(GameConfigGroup group, GameConfig variant, Source source) {
    group_ = std::move(group);
    config_ = std::move(variant);
    source_ = source;
    if (config_->debugOn) OnShowDebugPanel.OnNext(config_->userLabel);
    OnRefreshTournamentButton.OnNext();
    OnUpdateUserLabel.OnNext();
}

void ConfigManager::StartAdsIfOn() {
    // Once per run, from whichever variant first has them on.
    if (!config_ || !config_->adOn || adsStarted_) return;
    adsStarted_ = true;
    OnInitAd.OnNext();
}

// A failed write is only logged: the caller still adopts the downloaded document for this run, and
// just the copy for the next start is lost.
void ConfigManager::KeepDocument(const std::string& body) {
    const std::filesystem::path dir = engine::DataDirectory::Get();
    engine::FileWriteResult r = engine::AtomicFile::CreateDirectories(dir);
    if (r.ok()) r = engine::AtomicFile::Write(dir / KeptDocumentName, body);
    if (!r.ok()) engine::Log::Error("config: could not keep the downloaded document: " + r.error);
}

// Built anew for each attempt, so a retry carries the current time. A non-empty configUrlTemplate
// takes precedence over the address of the current language's entry.
std::string ConfigManager::AttemptUrl() const {
    const AppConfig& app = AppConfig::Instance();
    const std::string& urlTemplate = configUrlTemplate.empty() ? app.GetLocalizedConfig().configURL : configUrlTemplate;
    return FormatConfigUrl(urlTemplate, app.version, UnixMillis());
}

// Gives none for text that does not parse, for a document that is not a configuration and for one
// without variants, so callers may rely on at least one variant. The context prefixes the log
// lines, and an empty one silences them, which the offline route uses because it logs its own
// messages.
std::optional<GameConfigGroup> ConfigManager::ReadDocument(const std::string& body, const std::string& context) {
    std::optional<engine::Json> document = engine::RecordJson::Parse(body);
    std::optional<GameConfigGroup> group = document ? GameConfigGroup::Read(*document) : std::nullopt;
    const bool log = !context.empty();
    if (!group) {
        if (log) engine::Log::Warning(context + ": the response is not a configuration document; retrying");
        return std::nullopt;
    }
    // Problems with single members are only reported; they do not cause the document to be
    // refused.
    if (log)
        for (const ConfigProblem& p : ConfigValidator::CheckMembers(*document)) engine::Log::Warning(context + ": " + p.ToString());
    if (group->configs.empty()) {
        if (log) engine::Log::Warning(context + ": the document has no variants; retrying");
        return std::nullopt;
    }
    return group;
}
