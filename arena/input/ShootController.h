// Lifting the finger during Game shoots the player's ball (when it is big enough, with the shot
// sound); so does releasing the desktop's shoot key or controller button (DesktopSteering). Sits on
// the player's contestant object. Main thread only.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class BallHolderController;

class ShootController : public engine::Component {
public:
    engine::WeakRef<BallHolderController> player;

    ShootController() { SetNeeds(NeedsNone); }
    void Awake() override;
};
