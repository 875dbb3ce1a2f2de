// A contestant's head-butt trigger: when it meets another contestant's body or head, the victim is
// pushed away from the head's owner, the owner recoils, and the victim remembers who hit it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class BallHolderController;

class PlayerHead : public engine::Component {
public:
    PlayerHead() { SetNeeds(NeedsNone); }

    // Set by the owning contestant when it is created.
    engine::WeakRef<BallHolderController> player;

    void OnTriggerEnter(engine::Component& otherCollider) override;

    // The push a head-butt by `attacker` gives `victim`.
    static engine::Vec3 PushOf(const BallHolderController& attacker, const BallHolderController& victim);
};
