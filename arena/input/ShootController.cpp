#include "arena/input/ShootController.h"

#include "arena/BallHolderController.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "flow/StateManager.h"

void ShootController::Awake() {
    player = GetComponent<BallHolderController>();
    Own(StateManager::Game.OnUpdate().Subscribe([this] {
        if (!engine::Input::GetMouseButtonUp(0) || engine::Ui::PointerCapturedThisPress()) return;
        if (BallHolderController* p = player.Get()) p->Shoot(true);
    }));
}
