// The few services of other subsystems the match reads: translation, the message popup, opponent
// names, the loaded remote configuration, the feature switches of the settings, and the player's
// progress (ranks, games played, the opponents' skins) through the PlayerProgress the composition
// root installs. Gathered here so the match code depends on one narrow face of them. Main thread
// only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arena/PlayerProgress.h"
#include "engine/rx/Subject.h"

struct GameConfig;
class Model;

class MatchServices {
public:
    static std::string Translate(const std::string& text);
    // Asks the message popup to show `text`; the popup subscribes to OnShowMessage.
    static void ShowMessage(const std::string& text) { OnShowMessage().OnNext(text); }
    static engine::Subject<std::string>& OnShowMessage();
    static std::vector<std::string> OpponentNames();
    // The remote configuration, or none until one has arrived.
    static const GameConfig* LoadedConfig();
    static bool SnowballBounceEnabled();
    static bool BreakFieldEnabled();

    // The player's progress the reads below go through; none reads as a newcomer without a rank
    // on a ladder of one rank, without opponents' figures.
    static void SetPlayerProgress(PlayerProgress* progress);
    static PlayerProgress* Progress();

    // The player's rank on the ladder, or none while it is not known.
    static std::optional<int> PlayerRank();
    // The highest rank of the ladder; opponents' ranks stay within it.
    static int TopRank();
    // Matches played so far (the stored play count, across runs); chooses the arena.
    static int MatchesPlayed();
    // The user's lifetime count of games.
    static int TotalGames();
    // A figure for an opponent of `rank`, or none without skins.
    static Model* SkinForOpponent(int rank);
    // Hands an opponent's figure back before its contestant is destroyed (see PlayerProgress).
    static void ReturnOpponentSkin(Model& figure);
};
