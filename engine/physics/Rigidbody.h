// A simulated body: mass, gravity, velocities, forces, kinematic moves. The colliders on its object
// and on children without a Rigidbody of their own form its shape. The component is plain state:
// the physics world reads it before each step and writes velocities and pose back after it, so
// everything here may be called at any time on the main thread; pushes take effect at the next step.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// How AddForce / AddTorque reads its vector; Force and Acceleration act over one fixed step.
enum class ForceMode {
    Force,           // mass × distance / s², applied over the step
    Acceleration,    // distance / s², over the step, whatever the mass
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 7u << 0,
    FreezeRotation = 7u << 3,
    FreezeAll = 63u,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

class Rigidbody final : public Component {
public:
    Rigidbody();

    // Settings, read by the world at every step.
    float mass = 1.0f;
    bool useGravity = true;
    // Multiplies the world's gravity for this body (arcade falls: a knocked-off contestant drops
    // quickly even with a high drag).
    float gravityScale = 1.0f;
    // Moved only by its transform and MovePosition/MoveRotation; pushes and gravity are ignored,
    // but it still pushes dynamic bodies and reports contacts.
    bool isKinematic = false;
    // Off: the body's colliders neither collide nor trigger (ray casts still see them).
    bool detectCollisions = true;
    float drag = 0.0f;           // linear damping, per second
    float angularDrag = 0.05f;   // angular damping, per second
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 w);

    // Ignored by kinematic bodies. Acceleration for one step changes the velocity by
    // a × Time::fixedDeltaTime() whatever the mass.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Puts the body at this world pose at the next step. A kinematic body travels there during
    // the step, so it pushes what lies in its way; a dynamic body keeps its velocity.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    // The body's world pose: the one a pending move will reach, else its transform's.
    Vec3 position() const;
    Quat rotation() const;

    void Sleep();
    void WakeUp();
    // Back to a new body's motion: no velocity, no pending push, move or sleep request.
    void ClearMotion();
    bool IsSleeping() const { return sleeping_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Velocity changes (per unit of mass where massScaled) gathered until the next step.
    Vec3 pendingVelocityChange_{0.0f};
    Vec3 pendingAngularVelocityChange_{0.0f};
    Vec3 pendingAngularImpulse_{0.0f};  // turned into a velocity change with the body's inertia
    std::optional<Vec3> pendingPosition_;
    std::optional<Quat> pendingRotation_;
    bool sleepRequested_ = false;
    bool wakeRequested_ = false;
    bool sleeping_ = false;
};

}  // namespace engine
