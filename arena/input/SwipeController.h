// The player's steering source: one finger dragged on the screen acts as a joystick whose centre
// follows the finger once the drag is long enough (the direction saturates at length 1). Reads the
// latched pointer every frame, in every state; the direction is zero whenever no finger is down.
#pragma once

#include "arena/ISnowBallInput.h"
#include "engine/core/Math.h"

class SwipeController : public ISnowBallInput {
public:
    // Direction units per screen pixel: 100 pixels give full deflection.
    float sensitivity = 0.01f;
    engine::Vec2 prevPos{0, 0};
    engine::Vec2 currentPos{0, 0};

    SwipeController() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
