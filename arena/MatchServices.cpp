#include "arena/MatchServices.h"

#include "config/ConfigManager.h"

#include "arena/SettingManager.h"
#include "config/GameConfig.h"
#include "config/Lang.h"
#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"

std::string MatchServices::Translate(const std::string& text) { return Lang::Instance().translate(text); }

engine::Subject<std::string>& MatchServices::OnShowMessage() {
    static engine::Subject<std::string> subject;
    return subject;
}

std::vector<std::string> MatchServices::OpponentNames() { return Lang::Instance().LangNames().names; }

// The configuration manager is not part of the scene yet: until it is, no configuration is loaded
// and every reader takes its default.
const GameConfig* MatchServices::LoadedConfig() {
    // Asks the manager only when the scene has one: reading the configuration starts no download.
    if (!ConfigManager::IsInstantiated()) return nullptr;
    const auto& config = ConfigManager::Instance()->GetConfig();
    return config ? &*config : nullptr;
}

bool MatchServices::SnowballBounceEnabled() {
    const SettingManager* settings = SettingManager::Instance();
    return settings && settings->EnableSnowballBounce();
}
bool MatchServices::BreakFieldEnabled() {
    const SettingManager* settings = SettingManager::Instance();
    return settings && settings->EnableBreakField();
}

std::optional<int> MatchServices::PlayerRank() {
    if (const ScoreManager* score = ScoreManager::Instance()) return score->Rank();
    return std::nullopt;
}

int MatchServices::TopRank() { return static_cast<int>(ScoreManager::requireExp.size()) - 1; }

int MatchServices::MatchesPlayed() {
    const ScoreManager* score = ScoreManager::Instance();
    return score ? score->PlayCount() : 0;
}

int MatchServices::TotalGames() { return UserDataManager::Instance().GetTotalGames(); }

Model* MatchServices::SkinForOpponent(int rank) {
    SkinManager* skins = SkinManager::Instance();
    return skins ? skins->GetRandomSkin(rank) : nullptr;
}
