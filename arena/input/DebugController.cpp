/*
 * Both keys are tested every frame, so pressing them together requests Game first, then Title.
 */
#include "arena/input/DebugController.h"

#include "engine/input/Input.h"
#include "flow/StateManager.h"

void DebugController::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Z)) flow_.ShiftTo(StateManager::Game);
    if (engine::Input::GetKeyDown(engine::Key::X)) flow_.ShiftTo(StateManager::Title);
}
