/*
 * Builds a Bullet shape of unit size for a collider and later stretches that same shape to the
 * collider's world size. CreateShape makes the shape; after that ScaledDims turns the collider's
 * fields and its object's scale into a Vec3, and ApplyDims writes that Vec3 into the shape. What
 * the Vec3's parts mean depends on the kind, so these three functions must agree on the unit sizes
 * and on the order of x, y and z. No state is kept here between calls.
 */
#include "engine/physics/detail/Shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SlabCollision.h"

namespace engine::detail {

namespace {
// Bullet divides by the previous scaling when rescaling, so a zero scale must never reach it.
constexpr float kMinExtent = 1e-4f;
// Thin margins keep resting bodies close to the surfaces they lie on.
constexpr float kMargin = 0.01f;

// Drops the sign and raises anything smaller than kMinExtent to it, so -2 becomes 2 and 0 becomes
// 0.0001.
float Safe(float v) { return std::max(std::abs(v), kMinExtent); }
Vec3 Safe(Vec3 v) { return {Safe(v.x), Safe(v.y), Safe(v.z)}; }
}  // namespace

// The direction's value serves directly as an index into Vec3 and btVector3, so it has to stay
// within 0 to 2.
int CapsuleAxisOf(const Collider& collider) {
    if (collider.kind() != Collider::Kind::Capsule) return 1;
    return static_cast<int>(static_cast<const CapsuleCollider&>(collider).direction);
}

bool CanShape(const Collider& collider) {
    return collider.kind() != Collider::Kind::Convex || !static_cast<const ConvexCollider&>(collider).points().empty();
}

std::unique_ptr<btCollisionShape> CreateShape(const Collider& collider) {
    switch (collider.kind()) {
        // ApplyDims overwrites this radius, so the starting value does not affect the sized
        // sphere.
        case Collider::Kind::Sphere: return std::make_unique<btSphereShape>(1.0f);
        case Collider::Kind::Capsule:
            // Radius 1 and straight part 1: the scaling along the axis is then twice the half-length.
            switch (CapsuleAxisOf(collider)) {
                case 0: return std::make_unique<btCapsuleShapeX>(1.0f, 1.0f);
                case 2: return std::make_unique<btCapsuleShapeZ>(1.0f, 1.0f);
                default: return std::make_unique<btCapsuleShape>(1.0f, 1.0f);
            }
        case Collider::Kind::Box: {
            // Half extents of 0.5 make edges of length 1, so the local scaling set later equals
            // the edge lengths: a scaling of 3 gives an edge of 3.
            auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            box->setMargin(kMargin);
            return box;
        }
        case Collider::Kind::Convex: {
            auto points = static_cast<const ConvexCollider&>(collider).points();
            if (points.empty()) return nullptr;
            auto hull = std::make_unique<SlabHullShape>();
            // Passing false puts off the bounding box update, which recalcLocalAabb then does once
            // for the whole set.
            for (Vec3 p : points) hull->addPoint(ToBt(p), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(kMargin);
            hull->FindSlab();
            return hull;
        }
    }
    return nullptr;
}

Vec3 ScaledDims(const Collider& collider, Vec3 lossyScale) {
    const Vec3 s = glm::abs(lossyScale);
    switch (collider.kind()) {
        case Collider::Kind::Sphere: {
            // A sphere has to stay round, so the largest axis of the scale wins: radius 0.5 under
            // scale (1, 2, 3) gives 1.5.
            float r = static_cast<const SphereCollider&>(collider).radius * std::max({s.x, s.y, s.z});
            return {Safe(r), 0, 0};
        }
        case Collider::Kind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            const int axis = CapsuleAxisOf(c);
            // Picks the two axes other than the capsule's own, wrapping with the modulo: axis 2
            // gives 0 and 1. The larger scale is used for both, which keeps the cross-section
            // circular.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = Safe(c.radius * across);
            const float halfStraight = Safe(c.height * s[axis] * 0.5f - radius);
            return {radius, halfStraight, 0};
        }
        case Collider::Kind::Box: return Safe(static_cast<const BoxCollider&>(collider).size * s);
        case Collider::Kind::Convex: return Safe(s);
    }
    return Vec3(1.0f);
}

Vec3 SizeFields(const Collider& collider) {
    switch (collider.kind()) {
        case Collider::Kind::Sphere: return {static_cast<const SphereCollider&>(collider).radius, 0, 0};
        case Collider::Kind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            return {c.radius, c.height, 0};
        }
        case Collider::Kind::Box: return static_cast<const BoxCollider&>(collider).size;
        // A hull has no size field, so a change to its points does not show in this value.
        case Collider::Kind::Convex: return Vec3(0.0f);
    }
    return Vec3(0.0f);
}

// The casts are unchecked, so kind and capsuleAxis must be those the shape was created with. Take
// dims from ScaledDims, which keeps every scaling component set here away from zero.
void ApplyDims(btCollisionShape& shape, Collider::Kind kind, int capsuleAxis, Vec3 dims) {
    switch (kind) {
        case Collider::Kind::Sphere: static_cast<btSphereShape&>(shape).setUnscaledRadius(dims.x); break;
        case Collider::Kind::Capsule: {
            btVector3 scaling(dims.x, dims.x, dims.x);
            // The unit capsule's straight part has half-length 0.5, so a half-length of 1.5 needs
            // a scaling of 3 along the axis.
            scaling[capsuleAxis] = 2.0f * dims.y;
            shape.setLocalScaling(scaling);
            break;
        }
        case Collider::Kind::Box:
        case Collider::Kind::Convex: shape.setLocalScaling(ToBt(dims)); break;
    }
}

}  // namespace engine::detail
