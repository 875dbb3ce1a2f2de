#include "arena/MatchServices.h"

#include "config/ConfigManager.h"

#include "arena/SettingManager.h"
#include "config/GameConfig.h"
#include "config/Lang.h"

std::string MatchServices::Translate(const std::string& text) { return Lang::Instance().translate(text); }

engine::Subject<std::string>& MatchServices::OnShowMessage() {
    static engine::Subject<std::string> subject;
    return subject;
}

std::vector<std::string> MatchServices::OpponentNames() { return Lang::Instance().LangNames().names; }

// Until the scene's configuration manager has a configuration, every reader takes its default.
const GameConfig* MatchServices::LoadedConfig() {
    const ConfigManager* manager = ConfigManager::Instance();
    if (!manager) return nullptr;
    const auto& config = manager->GetConfig();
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

namespace {
PlayerProgress* installedProgress = nullptr;
}

void MatchServices::SetPlayerProgress(PlayerProgress* progress) { installedProgress = progress; }
PlayerProgress* MatchServices::Progress() { return installedProgress; }

std::optional<int> MatchServices::PlayerRank() {
    return installedProgress ? installedProgress->Rank() : std::nullopt;
}

int MatchServices::TopRank() { return installedProgress ? installedProgress->TopRank() : 0; }

int MatchServices::MatchesPlayed() { return installedProgress ? installedProgress->MatchesPlayed() : 0; }

int MatchServices::TotalGames() { return installedProgress ? installedProgress->TotalGames() : 0; }

Model* MatchServices::SkinForOpponent(int rank) {
    return installedProgress ? installedProgress->SkinForOpponent(rank) : nullptr;
}

void MatchServices::ReturnOpponentSkin(Model& figure) {
    if (installedProgress) installedProgress->ReturnOpponentSkin(figure);
}
