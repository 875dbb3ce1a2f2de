/*
 * Polls two keys each frame. Z is handled first, so pressing both together asks for Game and then
 * Title.
 */
#include "arena/input/DebugController.h"

#include "engine/input/Input.h"
#include "flow/StateManager.h"

void DebugController::Update() {
    StateManager* flow = StateManager::Instance();
    if (!flow) return;
    if (engine::Input::GetKeyDown(engine::Key::Z)) flow->ShiftTo(StateManager::Game);
    if (engine::Input::GetKeyDown(engine::Key::X)) flow->ShiftTo(StateManager::Title);
}
