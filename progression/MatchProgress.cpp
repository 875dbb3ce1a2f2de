/*
 * Answers the match's questions about the player by asking the score manager, skin manager and
 * user data on each call and keeping no copy. A manager that is gone gives an empty or zero
 * answer.
 */
#include "progression/MatchProgress.h"

#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"

MatchProgress::MatchProgress(ScoreManager* score, SkinManager* skins) : score_(score), skins_(skins) {
    SetNeeds(NeedsNone);
}

// Empty rather than 0 without a manager, because 0 is a real rank, the lowest.
std::optional<int> MatchProgress::Rank() const {
    if (const ScoreManager* score = score_.Get()) return score->Rank();
    return std::nullopt;
}

// Ranks count from zero, so 45 entries give 44.
int MatchProgress::TopRank() const { return static_cast<int>(ScoreManager::requireExp.size()) - 1; }

int MatchProgress::MatchesPlayed() const {
    const ScoreManager* score = score_.Get();
    return score ? score->PlayCount() : 0;
}

int MatchProgress::TotalGames() const { return UserDataManager::Instance().GetTotalGames(); }

Model* MatchProgress::SkinForOpponent(int rank) {
    SkinManager* skins = skins_.Get();
    return skins ? skins->GetRandomSkin(rank) : nullptr;
}

void MatchProgress::ReturnOpponentSkin(Model& figure) {
    if (SkinManager* skins = skins_.Get()) skins->PutAwayOpponentSkin(figure);
}
