// Base of the collider components. A collider on an object with a Rigidbody, or below one, is part
// of that body's shape; without one it is static. Its size follows the object's world scale at
// every physics step. Colliders of one object tree (same root transform) never touch each other.
// Main thread only; changes take effect at the next physics step.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    enum class Kind { Sphere, Capsule, Box, Convex };

    // A trigger reports OnTriggerEnter/Exit and pushes nothing.
    bool isTrigger = false;
    // Off, a trigger never meets static solid colliders (the ground): no events with them, and
    // no cost for their pairs. Taken when the collider joins the world.
    bool triggersOnStatic = true;
    // Combined with the other collider's by averaging.
    float friction = 0.6f;
    float bounciness = 0.0f;
    // Offset of the shape in the object's local space.
    Vec3 center{0.0f};

    Kind kind() const { return kind_; }
    // The enabled body this collider belongs to, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Kind kind);
    // Tells the world that the shape must be rebuilt (not needed for size fields read every step).
    void ShapeChanged();

private:
    Kind kind_;
};

}  // namespace engine
