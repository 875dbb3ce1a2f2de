// The arm that lifts a fallen contestant with a spare life back onto the field. It sits on its own
// object outside the contestant; while its position link is active the object follows the
// contestant, and its first child (the visible arm) is animated in local space. Hidden when created.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class RescueArm : public engine::Component {
public:
    RescueArm() { SetNeeds(NeedsLateUpdate); }

    // The contestant the position link follows.
    engine::WeakRef<engine::GameObject> target;
    // Whether the position link is active.
    bool playerConstraint = false;

    // Shows the arm 10 above the contestant and lowers it to 1.27 in 0.1 s.
    void Rescue();
    // Lets go, raises the arm to 15 over 1 s and hides it.
    void Bye();

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Transform* Arm() const;
};
