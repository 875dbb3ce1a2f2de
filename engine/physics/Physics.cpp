/*
 * Forwards queries and settings to the current physics world after checking that one exists.
 * Without it a ray finds nothing and gravity reads as the default; a value set then is dropped,
 * not kept for a later world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                           QueryTriggers triggers) {
    if (!PhysicsWorld::HasCurrent()) return std::nullopt;
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

Vec3 Physics::gravity() { return PhysicsWorld::HasCurrent() ? PhysicsWorld::Current().gravity() : kDefaultGravity; }

void Physics::SetGravity(Vec3 gravity) {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().SetGravity(gravity);
}

void Physics::SetSolverIterations(int iterations) {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().SetSolverIterations(iterations);
}

}  // namespace engine
