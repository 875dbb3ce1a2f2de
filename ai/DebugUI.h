// The debug panel's AI side: the table of the difficulty strategies (AiDifficultyTable's, five built
// in), the panel's level (the last, 4, by default) with its label, the newcomer's ramp over it, and
// the panel's show/hide and clear-data actions. Key C cycles the level in the running game. The
// per-scene singleton; it takes the table and subscribes to the configuration loader's debug event
// when created, and is bound to the match's services before it starts. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AiStrategy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "flow/SingletonComponent.h"

namespace engine {
class Text;
}
struct AiDifficultyTable;
class MatchServices;

class DebugUI : public SingletonComponent<DebugUI> {
public:
    explicit DebugUI(const AiDifficultyTable& table) : table_(table) { SetNeeds(NeedsUpdate); }

    // The loaded configuration's newcomer ramp and the user's games, for the level in force.
    void Bind(const MatchServices& match) { match_ = &match; }

    // Configured per scene; each may be left empty.
    engine::WeakRef<engine::GameObject> panel;  // the panel object, hidden at start
    engine::WeakRef<engine::Text> aiDifficultyText;
    engine::WeakRef<engine::Text> ClearDataText;
    engine::WeakRef<engine::GameObject> DebugButtonGroups;
    engine::WeakRef<engine::GameObject> ShowDebugButton;

    std::vector<std::shared_ptr<AiStrategy>> strategies;

    int AiDifficulty() const { return aiDifficulty; }
    // "AI难度(" + level + ")", as the label shows it.
    const std::string& AiDifficultyLabel() const { return aiDifficultyLabel; }
    // The level opponents start at: a newcomer's level from the configuration's ramp while the
    // player is in their first games, else the panel's level.
    int LevelInForce() const;
    // The record of the level in force, shared by every opponent that starts at it; none when the
    // table is empty.
    std::shared_ptr<AiStrategy> GetStrategy() const;
    void ChangeAIDifficulty();
    void UpdateAiDifficulty();
    void ShowDebug();
    void ShowDebugButtonGroup();
    void CloseDebugButtonGroup();
    void UpdatePlayerLabel();
    // Deletes every stored preference and every object of the default object storage.
    void clearData();

    void Start() override;
    void Update() override;

protected:
    void CreatedValidly() override;

private:
    const AiDifficultyTable& table_;
    const MatchServices* match_ = nullptr;
    int aiDifficulty = 0;
    std::string aiDifficultyLabel;
};
