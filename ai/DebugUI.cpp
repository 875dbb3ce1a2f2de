/*
 * Keeps one shared copy of each table level and decides which of them an opponent receives.
 * Creation fills the list and selects the last level; afterwards key C moves the selection.
 * GetStrategy goes through LevelInForce, so a newcomer's ramp level takes precedence over the
 * panel's selection without changing it.
 */
#include "ai/DebugUI.h"

#include <algorithm>

#include "ai/AiDifficultyTable.h"
#include "arena/MatchServices.h"
#include "config/GameConfig.h"
#include "config/ConfigManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "storage/ObjectStorage.h"

namespace {
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* g = object.Get()) g->SetActive(active);
}
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}
}  // namespace

void DebugUI::CreatedValidly() {
    strategies.clear();
    for (const AiStrategy& level : table_.strategies)
        strategies.push_back(std::make_shared<AiStrategy>(level));
    // Five levels give 4. An empty table gives -1, which GetStrategy answers with no record.
    aiDifficulty = static_cast<int>(strategies.size()) - 1;
    UpdateAiDifficulty();
    Own(ConfigManager::OnShowDebugPanel.Subscribe([this](const std::string&) {
        ShowDebug();
        UpdatePlayerLabel();
    }));
}

void DebugUI::Start() {
    SetActive(panel, false);
    UpdatePlayerLabel();
}

void DebugUI::Update() {
    if (engine::Input::GetKeyDown(engine::Key::C)) ChangeAIDifficulty();
}

int DebugUI::LevelInForce() const {
    // Bind must have run before this, since the match is dereferenced here.
    const GameConfig* config = match_->LoadedConfig();
    if (!config || config->newcomerAiLevels.empty()) return aiDifficulty;
    const std::optional<int> ramp = config->NewcomerAiLevel(match_->TotalGames());
    if (!ramp || strategies.empty()) return aiDifficulty;
    // A ramp level outside the table moves to the nearest one: with five levels, 7 becomes 4 and
    // -1 becomes 0.
    return std::clamp(*ramp, 0, static_cast<int>(strategies.size()) - 1);
}

std::shared_ptr<AiStrategy> DebugUI::GetStrategy() const {
    const int level = LevelInForce();
    if (level < 0 || level >= static_cast<int>(strategies.size())) return nullptr;
    return strategies[static_cast<std::size_t>(level)];
}

void DebugUI::ChangeAIDifficulty() {
    // Running state-machine opponents keep the record they took at their start; only those started
    // later see the new level.
    aiDifficulty += 1;
    UpdateAiDifficulty();
}

void DebugUI::UpdateAiDifficulty() {
    // Wraps past the last level: with five, 4 + 1 = 5 becomes 0. The check avoids a modulo by
    // zero.
    if (!strategies.empty()) aiDifficulty %= static_cast<int>(strategies.size());
    aiDifficultyLabel = "AI难度(" + std::to_string(aiDifficulty) + ")";
    SetText(aiDifficultyText, aiDifficultyLabel);
    engine::Log::Info(aiDifficultyLabel);
}

void DebugUI::ShowDebug() { SetActive(panel, true); }

void DebugUI::ShowDebugButtonGroup() {
    SetActive(DebugButtonGroups, true);
    SetActive(ShowDebugButton, false);
}

void DebugUI::CloseDebugButtonGroup() {
    SetActive(DebugButtonGroups, false);
    SetActive(ShowDebugButton, true);
}

void DebugUI::UpdatePlayerLabel() {
    SetText(ClearDataText, "clear data(" + ConfigManager::GetUserLabel() + ")");
}

void DebugUI::clearData() {
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    ObjectStorage::Default()->RemoveAll();
    engine::Log::Info("clear success!");
}
