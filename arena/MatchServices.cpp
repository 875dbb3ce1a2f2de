/*
 * Passes each question of the match on to the object that holds the answer and keeps no copy, so a
 * changed setting or rank shows at the next call. Calls about the player's progress first check
 * that one was installed and otherwise fall back on a fixed default.
 */
#include "arena/MatchServices.h"

#include "arena/SettingManager.h"
#include "config/GameConfig.h"
#include "config/Lang.h"

std::string MatchServices::Translate(const std::string& text) const { return lang_.translate(text); }

std::vector<std::string> MatchServices::OpponentNames() const { return lang_.LangNames().names; }

// The pointer leads into the referenced record itself, so it must not be kept past a point where
// that record could be emptied.
const GameConfig* MatchServices::LoadedConfig() const { return config_ ? &*config_ : nullptr; }

bool MatchServices::SnowballBounceEnabled() const { return settings_.EnableSnowballBounce(); }
bool MatchServices::BreakFieldEnabled() const { return settings_.EnableBreakField(); }

std::optional<int> MatchServices::PlayerRank() const { return progress_ ? progress_->Rank() : std::nullopt; }

int MatchServices::TopRank() const { return progress_ ? progress_->TopRank() : 0; }

int MatchServices::MatchesPlayed() const { return progress_ ? progress_->MatchesPlayed() : 0; }

int MatchServices::TotalGames() const { return progress_ ? progress_->TotalGames() : 0; }

Model* MatchServices::SkinForOpponent(int rank) const { return progress_ ? progress_->SkinForOpponent(rank) : nullptr; }

void MatchServices::ReturnOpponentSkin(Model& figure) const {
    if (progress_) progress_->ReturnOpponentSkin(figure);
}
