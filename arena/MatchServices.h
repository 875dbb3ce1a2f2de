// The few services of other subsystems the match reads: translation, the message popup, opponent
// names, the loaded remote configuration, the feature switches of the settings, and the player's
// progress (ranks, games played, the opponents' skins) through the PlayerProgress the composition
// root installs. Gathered here so the match code depends on one narrow face of them; the root
// builds one for the scene and hands it over inside ArenaServices. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arena/PlayerProgress.h"
#include "engine/rx/Subject.h"

struct GameConfig;
class Lang;
class Model;
class SettingManager;

class MatchServices {
public:
    // `config` is the configuration manager's record: empty until a configuration has arrived.
    // `progress` may be none (a scene without the progression: tests, the balance runs), which
    // reads as a newcomer without a rank on a ladder of one rank, without opponents' figures.
    MatchServices(const Lang& lang, const std::optional<GameConfig>& config, const SettingManager& settings,
                  PlayerProgress* progress = nullptr)
        : lang_(lang), config_(config), settings_(settings), progress_(progress) {}

    std::string Translate(const std::string& text) const;
    // Asks the message popup to show `text`; the popup subscribes to OnShowMessage.
    void ShowMessage(const std::string& text) { OnShowMessage.OnNext(text); }
    engine::Subject<std::string> OnShowMessage;
    std::vector<std::string> OpponentNames() const;
    // The remote configuration, or none until one has arrived.
    const GameConfig* LoadedConfig() const;
    bool SnowballBounceEnabled() const;
    bool BreakFieldEnabled() const;

    PlayerProgress* Progress() const { return progress_; }

    // The player's rank on the ladder, or none while it is not known.
    std::optional<int> PlayerRank() const;
    // The highest rank of the ladder; opponents' ranks stay within it.
    int TopRank() const;
    // Matches played so far (the stored play count, across runs); chooses the arena.
    int MatchesPlayed() const;
    // The user's lifetime count of games.
    int TotalGames() const;
    // A figure for an opponent of `rank`, or none without skins.
    Model* SkinForOpponent(int rank) const;
    // Hands an opponent's figure back before its contestant is destroyed (see PlayerProgress).
    void ReturnOpponentSkin(Model& figure) const;

private:
    const Lang& lang_;
    const std::optional<GameConfig>& config_;
    const SettingManager& settings_;
    PlayerProgress* progress_;
};
