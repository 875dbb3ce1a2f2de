// The configuration loader: at start it downloads the remote configuration document, retrying
// every `retrySeconds` of game time until an attempt succeeds, picks this user's variant by stored
// label (or by weight for a new user), stores the label, and answers what the rest of the game
// asks of the configuration. The per-scene singleton; main thread only.
//
// Higher subsystems are reached only through the static event streams below, published at the
// point of the start-up where the call belongs, so that the order of effects is kept. Subscribe
// before the scene starts (or from a component's Awake) to see the start-up events.
//
// Started with `offlineStart`, the game does not wait for a server to have a configuration: until
// one answers, the variant comes from the last document a server gave (kept in the data folder) or,
// without one, from the document shipped in the resources; each accepted download replaces the kept
// document. A kept document that cannot be read as one is set aside and the shipped one used.
//
// An attempt fails, and is retried, on a transport error or time-out, an HTTP error status, a body
// that is not a configuration document, and a document without variants: in every case no variant
// could be chosen, and a later attempt may succeed where this one did not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/AppConfig.h"
#include "config/GameConfigGroup.h"
#include "engine/net/Http.h"
#include "engine/rx/Subject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "flow/SingletonComponent.h"

class ConfigManager : public SingletonComponent<ConfigManager> {
public:
    struct Keys {
        static constexpr const char* userLabel = "userLabel";
        static constexpr const char* commented = "commented";
    };
    static constexpr const char* PluginObjectName = "__gamePluginObject__";
    // The document shipped with the game (a resource path) and the kept one (in the data folder).
    static constexpr const char* ShippedDocument = "Configs/GameConfig";
    static constexpr const char* KeptDocumentName = "config.json";
    enum class Source { None, Shipped, Kept, Server };

    // Scene settings.
    double retrySeconds = 5;
    // Replaces the address template of every language (the --config-url option); empty = none.
    // Read at each attempt.
    std::string configUrlTemplate;
    // Start from the kept or the shipped document until a server answers (the game does; tests of
    // the download leave it off).
    bool offlineStart = false;
    // Every attempt is bounded, so one silent server cannot stop the retries.
    engine::HttpOptions downloadOptions{.connectTimeoutSeconds = 5, .totalTimeoutSeconds = 10, .maxBodyBytes = 1 << 20};

    // The chosen variant; none before the first successful download.
    const std::optional<GameConfig>& GetConfig() const { return config_; }
    bool isAdOn() const { return config_ && config_->adOn; }
    // True without a configuration; else when the variant allows it and the prompt was never answered.
    bool needShowComment() const;
    void setCommented();
    int getCommentOrder() const { return config_ ? config_->commentOrder : 1; }
    // Asks the device side to reset the rating dialog's first-show time and open it.
    bool showCommentPrompt();
    // The stored label; empty before the first assignment.
    static std::string GetUserLabel();
    // Called by the title screen when a game starts; no login request is sent.
    void AsyncLogin(const std::string& name);

    // True once a server's document has been taken in this run.
    bool configLoaded() const { return configLoaded_; }
    // Where the variant in force came from.
    Source source() const { return source_; }
    const GameConfigGroup& group() const { return group_; }
    const AppConfig& appConfig() const { return AppConfig::Instance(); }
    engine::WeakRef<engine::GameObject> pluginObject() const { return pluginObject_; }

    // `urlTemplate` with {0} replaced by the version and {1} by the Unix time in milliseconds.
    static std::string FormatConfigUrl(std::string_view urlTemplate, std::string_view version, std::int64_t unixMillis);

    // The "__gamePluginObject__" scene object was created; the device side puts its receiver on it.
    static inline engine::Subject<engine::WeakRef<engine::GameObject>> OnPluginObjectCreated;
    // The attribution analytics key of AppConfig, when it has one (at start).
    static inline engine::Subject<std::string> OnAttributionKey;
    // The variant has debugOn: show the debug panel with this label line.
    static inline engine::Subject<std::string> OnShowDebugPanel;
    // After each successful download: the title screen refreshes its tournament button ...
    static inline engine::Subject<engine::Unit> OnRefreshTournamentButton;
    // ... and analytics sends the stored user label.
    static inline engine::Subject<engine::Unit> OnUpdateUserLabel;
    // The configuration arrived with adverts on: start the ad manager.
    static inline engine::Subject<engine::Unit> OnInitAd;
    // showCommentPrompt: reset the rating dialog's first-show time to 0, then open the dialog.
    static inline engine::Subject<engine::Unit> OnShowRatingDialog;

protected:
    void CreatedValidly() override;
    void Start() override;

private:
    engine::Sequence StartUp();
    engine::Sequence DownloadOnce();
    std::string AttemptUrl() const;
    // A document with variants read from `body`, or none; `context` prefixes the logged problems
    // (none logged when empty).
    static std::optional<GameConfigGroup> ReadDocument(const std::string& body, const std::string& context);
    // The kept document, else the shipped one, as the variant until a server answers.
    void AdoptOfflineDocument();
    void Adopt(GameConfigGroup group, GameConfig variant, Source source);
    void StartAdsIfOn();
    void KeepDocument(const std::string& body);

    std::optional<GameConfig> config_;
    GameConfigGroup group_;
    bool configLoaded_ = false;
    Source source_ = Source::None;
    bool adsStarted_ = false;
    bool failedBefore_ = false;  // a failed download is warned about once; the retries' failures are plain lines
    engine::WeakRef<engine::GameObject> pluginObject_;
};
