// The player's steering from the desktop's keyboard and game controllers, written through the same
// ISnowBallInput as the swipe: arrows or WASD (and the controller's D-pad, which arrives as the
// arrows) give full deflection towards the keys held, the left stick gives its own deflection, and
// letting go zeroes the direction, as lifting the finger does. Keys win over the stick; either wins
// over a drag in the frames it is held. Shooting on release is ShootController's (ShootReleased).
// Runs every frame in every state, like the swipe; does nothing while the game is paused or while
// text is being typed. Main thread only.
#pragma once

#include "arena/ISnowBallInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class DesktopSteering : public engine::Component {
public:
    // The player's steering source (its SwipeController), found on the same object when created.
    engine::WeakRef<ISnowBallInput> input;

    DesktopSteering() { SetNeeds(NeedsUpdate); }
    void Awake() override;
    void Update() override;

    // Space, or the controller's West face button, right shoulder or right trigger went up this frame.
    static bool ShootReleased();

private:
    bool steering_ = false;
};
