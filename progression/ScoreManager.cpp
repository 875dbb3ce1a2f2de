#include "progression/ScoreManager.h"

#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

void ScoreManager::Start() {
    // A lost and a won match each count once, as the stage score sets count them.
    Own(StateManager::LosePlayer.OnStart().Subscribe([this] { ++playCount_; }));
    Own(StateManager::Success.OnStart().Subscribe([this] { ++playCount_; }));
    // The count of contestants follows the match rules' announcements.
    if (GameRuleController::IsInstantiated())
        Own(GameRuleController::Instance()->OnPlayerCount.Subscribe([this](int count) { SetCurrentPlayerCount(count); }));
}
