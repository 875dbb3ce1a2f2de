// Experience and rank of the player on the ladder of 45 ranks, and the count of contestants still in
// the match. The per-scene singleton. This is the part the match rules and the field rotation need;
// the experience rules, lifetime figures and their storage complete it later.
#pragma once

#include <array>

#include "engine/rx/ReactiveProperty.h"
#include "flow/SingletonComponent.h"

class ScoreManager : public SingletonComponent<ScoreManager> {
public:
    ScoreManager() { SetNeeds(NeedsNone); }

    // The experience needed to leave each rank; the last entry keeps rank 44 the top in practice.
    static constexpr std::array<int, 45> requireExp = {
        30,   40,   50,   60,   80,   100,  150,  200,  250,  300,  350,  450,  550,  650,  750,
        800,  900,  1000, 1100, 1200, 1000, 1200, 1400, 1600, 1800, 1400, 1600, 1800, 2000, 2200,
        2000, 2200, 2400, 2600, 2800, 3000, 3200, 3400, 3600, 3800, 4000, 4500, 5000, 5500, 99999999};

    engine::ReactiveProperty<int> RPRank{0};
    engine::ReactiveProperty<int> RPCurrentPlayers{9};

    int Rank() const { return RPRank.Value(); }
    // The player's finishing place in the last match (1 = won); 0 before the first result.
    int playerOrder() const { return playerOrder_; }
    // Matches played so far (each lost or won match counts once); chooses the arena.
    int PlayCount() const { return playCount_; }
    void SetCurrentPlayerCount(int count) { RPCurrentPlayers = count; }

    void Start() override;

private:
    int playCount_ = 0;
    int playerOrder_ = 0;
};
