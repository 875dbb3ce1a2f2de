// One part of a field, the main part included. A breakable part flashes red and white when its turn
// comes and sinks out of reach; its "center" child marks the safe point the AI steers to.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class Field;

class BreakablePart : public engine::Component {
public:
    BreakablePart() { SetNeeds(NeedsNone); }

    engine::WeakRef<Field> field;  // not set for the main part
    bool breaked = false;
    int index = 0;  // in the break order; not set for the main part
    engine::WeakRef<engine::GameObject> center;

    // The part with the next index of the same field, or the field's main part after the last.
    BreakablePart* GetNext() const;
    engine::Vec3 GetCenterPosition() const;

    void Awake() override;
};
