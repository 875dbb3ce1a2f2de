// The player's progress as the match reads it: the rank and play count from the score manager,
// the ladder's top rank, the lifetime games from the user data and opponents' figures from the
// skin manager. Lives on the score manager's object for the whole scene; the composition root
// installs it in the scene's MatchServices. A missing manager reads as no progress.
#pragma once

#include "arena/PlayerProgress.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class ScoreManager;
class SkinManager;

class MatchProgress : public engine::Component, public PlayerProgress {
public:
    MatchProgress(ScoreManager* score, SkinManager* skins);

    std::optional<int> Rank() const override;
    int TopRank() const override;
    int MatchesPlayed() const override;
    int TotalGames() const override;
    Model* SkinForOpponent(int rank) override;
    void ReturnOpponentSkin(Model& figure) override;

private:
    engine::WeakRef<ScoreManager> score_;
    engine::WeakRef<SkinManager> skins_;
};
