/*
 * Turns calls on a body into plain state for the physics world's next step: setters overwrite the
 * velocity, pushes add up in pending sums, and moves keep only the latest target. Kinematic bodies
 * drop velocities and pushes but still take moves.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody::Rigidbody() { SetNeeds(NeedsNone); }

void Rigidbody::SetVelocity(Vec3 v) {
    if (isKinematic) return;
    velocity_ = v;
    // Drops pushes gathered so far, which would otherwise be added on top of the new velocity;
    // pushes made after this call still count.
    pendingVelocityChange_ = vec3::zero;
    wakeRequested_ = true;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (isKinematic) return;
    angularVelocity_ = w;
    pendingAngularVelocityChange_ = vec3::zero;
    pendingAngularImpulse_ = vec3::zero;
    wakeRequested_ = true;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    const float dt = Time::fixedDeltaTime();
    // A mass of zero or less yields 0, so Force and Impulse add nothing instead of dividing by
    // zero.
    const float invMass = mass > 0 ? 1.0f / mass : 0.0f;
    switch (mode) {
        // With mass 2 and a 0.02 s step, a force of 10 adds 10 × 0.02 × 0.5 = 0.1; as an Impulse
        // it adds 5.
        case ForceMode::Force: pendingVelocityChange_ += force * dt * invMass; break;
        case ForceMode::Acceleration: pendingVelocityChange_ += force * dt; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force * invMass; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    const float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: pendingAngularImpulse_ += torque * dt; break;
        case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
        // Mass-independent modes ignore the inertia as well, as game engines do.
        case ForceMode::Acceleration: pendingAngularVelocityChange_ += torque * dt; break;
        case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
    }
    wakeRequested_ = true;
}

void Rigidbody::MovePosition(Vec3 position) {
    pendingPosition_ = position;
    wakeRequested_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
    // glm turns a zero quaternion into the identity here.
    pendingRotation_ = glm::normalize(rotation);
    wakeRequested_ = true;
}

Vec3 Rigidbody::position() const { return pendingPosition_ ? *pendingPosition_ : transform().position(); }

Quat Rigidbody::rotation() const { return pendingRotation_ ? *pendingRotation_ : transform().rotation(); }

void Rigidbody::Sleep() {
    // Sleep and WakeUp clear each other's request, so the later of the two wins.
    sleepRequested_ = true;
    wakeRequested_ = false;
}

void Rigidbody::WakeUp() {
    wakeRequested_ = true;
    sleepRequested_ = false;
}

void Rigidbody::ClearMotion() {
    velocity_ = angularVelocity_ = pendingVelocityChange_ = pendingAngularVelocityChange_ = pendingAngularImpulse_ = Vec3{0.0f};
    pendingPosition_.reset();
    pendingRotation_.reset();
    sleepRequested_ = wakeRequested_ = sleeping_ = false;
}

void Rigidbody::OnEnable() {
    // Without a current world nothing is lost, as AttachTo takes in the bodies already in the
    // scene.
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().TreeChanged(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().TreeChanged(*this);
}

}  // namespace engine
