// The app's physics world over Bullet. AttachTo hooks it into the fixed step: in PhysicsStep it
// pushes poses, scales, layers and body settings from the scene into Bullet, runs one simulation
// step of exactly Time::fixedDeltaTime() and writes the dynamic bodies' poses back to their
// transforms; in PhysicsEvents it compares this step's touching collider pairs with the last
// step's and calls OnCollisionEnter / OnTriggerEnter / OnTriggerExit on both sides. Main thread only.
//
// Bullet objects carry the ObjectId of their component, never a pointer to it. Callbacks go to the
// active, enabled components of the collider's object and, when the body sits on another object,
// of the body's object too; a side whose object is gone or being destroyed hears nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class App;
class Component;
class Scene;

class PhysicsWorld {
public:
    // Makes a fresh world the current one (ending any earlier world), takes in the colliders and
    // bodies the scene already has and adds the world's steps to the app's fixed-step phases.
    static PhysicsWorld& AttachTo(App& app, Scene& scene);
    static bool HasCurrent();
    static PhysicsWorld& Current();
    // Ends the current world; its hooks in the app then do nothing.
    static void Shutdown();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);

    // Passes of the contact solver per step (Bullet's default, 10, in a new world; at least 1). Fewer
    // passes cost less and settle resting contacts a little softer.
    int solverIterations() const;
    void SetSolverIterations(int iterations);

    // The two phases; AttachTo hooks them, benchmarks and tools may call them by hand.
    void Step();
    void DispatchEvents();

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                      QueryTriggers triggers) const;

    // Called by Rigidbody and Collider when they come, go or change shape: the object tree of
    // `component` is rebuilt in Bullet at the next step.
    void TreeChanged(const Component& component);

    // Bullet collision objects in the world (a body with its solid colliders counts as one).
    std::size_t collisionObjectCount() const;
    // Bullet objects switched off while their (pooled) objects are inactive, kept for their return.
    std::size_t parkedObjectCount() const;
    // Collider pairs touching after the last step.
    std::size_t touchingPairCount() const;

private:
    PhysicsWorld();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
