/*
 * Checks for a release on each Game update and fires through the contestant found in Awake.
 */
#include "arena/input/ShootController.h"

#include "arena/BallHolderController.h"
#include "arena/input/DesktopSteering.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "flow/StateManager.h"

void ShootController::Awake() {
    player = GetComponent<BallHolderController>();
    Own(StateManager::Game.OnUpdate().Subscribe([this] {
        // The UI check covers the pointer alone, so a key or button release still shoots.
        const bool lifted = engine::Input::GetMouseButtonUp(0) && !engine::Ui::PointerCapturedThisPress();
        if (!lifted && !DesktopSteering::ShootReleased()) return;
        if (BallHolderController* p = player.Get()) p->Shoot(true);
    }));
}
