#include "progression/ScoreManager.h"

#include "flow/StateManager.h"

void ScoreManager::Start() {
    // A lost and a won match each count once, as the stage score sets count them.
    Own(StateManager::LosePlayer.OnStart().Subscribe([this] { ++playCount_; }));
    Own(StateManager::Success.OnStart().Subscribe([this] { ++playCount_; }));
}
