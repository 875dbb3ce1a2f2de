// What the match needs to know about the player's progress: the rank on the ladder, the ladder's
// top rank, the matches played, the lifetime games and a figure for each opponent. The match
// declares it; the progression implements it, and the scene's composition root installs it
// (into the scene's MatchServices), so the arena never includes the progression. Main thread only.
#pragma once

#include <optional>

class Model;

class PlayerProgress {
public:
    virtual ~PlayerProgress() = default;

    // The player's rank on the ladder, or none while it is not known.
    virtual std::optional<int> Rank() const = 0;
    // The highest rank of the ladder; opponents' ranks stay within it.
    virtual int TopRank() const = 0;
    // Matches played so far (the stored play count, across runs); chooses the arena.
    virtual int MatchesPlayed() const = 0;
    // The user's lifetime count of games.
    virtual int TotalGames() const = 0;
    // A figure for an opponent of `rank`, or none without skins.
    virtual Model* SkinForOpponent(int rank) = 0;
    // Takes back the figure of an opponent leaving the match, before its contestant is destroyed,
    // to dress a later opponent; by default the figure goes with its contestant.
    virtual void ReturnOpponentSkin(Model& /*figure*/) {}
};
