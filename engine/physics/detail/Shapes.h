// Bullet shapes for collider components: built at unit size, then sized to the collider's fields
// and its object's world scale at every step without reallocating. Implementation only.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

// Nullptr for a collider that has no shape yet (a convex collider without points).
std::unique_ptr<btCollisionShape> CreateShape(const Collider& collider);
// Whether CreateShape makes a shape for this collider (a hull needs points).
bool CanShape(const Collider& collider);
// The capsule's axis index (0 x, 1 y, 2 z); 1 for the other kinds.
int CapsuleAxisOf(const Collider& collider);
// The world-size dimensions of the collider's shape: the sphere radius; the capsule radius and
// half-length of its straight part; the box edges; the hull's scale.
Vec3 ScaledDims(const Collider& collider, Vec3 lossyScale);
// The collider's own size fields before any scale (radius; radius and height; edges), to see
// whether one was set since they were last read.
Vec3 SizeFields(const Collider& collider);
void ApplyDims(btCollisionShape& shape, Collider::Kind kind, int capsuleAxis, Vec3 dims);

}  // namespace engine::detail
