// Contacts of a sphere or an upright capsule with a slab: a hull that is a straight prism, a convex
// outline extruded along its local y (the field's parts). Closest points come from the outline by
// arithmetic instead of Bullet's iterative search, with the same margins and conventions; any
// other pair with a hull, and a capsule tilted against the slab, keep Bullet's search.
// Implementation only; main thread only.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <optional>
#include <vector>

namespace engine::detail {

// A slab at one scaling: the outline's corners counter-clockwise from above (x, z), the outward
// normal and offset of the edge from each corner to the next (inside: nx·x + nz·z <= offset), and
// the y range.
struct ScaledSlab {
    struct Edge {
        float x, z;            // the corner the edge starts at
        float nx, nz, offset;  // its outward normal and offset
    };
    std::vector<Edge> edges;
    float yMin = 0, yMax = 0;
};

// A hull's points seen as a prism: the outline's corners (x, z), and its y range.
struct Slab {
    struct Corner {
        float x, z;
    };
    std::vector<Corner> outline;
    float yMin = 0, yMax = 0;

    // The prism the points make, or nothing when they make none.
    static std::optional<Slab> Of(const btVector3* points, int count);
    // Into `out`, reusing its storage.
    void ScaleInto(const btVector3& scaling, ScaledSlab& out) const;
};

// The hull shape of convex colliders; one whose points make a slab knows it (its user pointer
// points at it).
class SlabHullShape : public btConvexHullShape {
public:
    // Call once the points are in and the hull optimised.
    void FindSlab();
    // The slab of a shape that is one, at the shape's present scaling; else nullptr.
    static const ScaledSlab* Of(const btCollisionShape& shape);

private:
    std::optional<Slab> slab_;
    mutable ScaledSlab scaled_;
    mutable btVector3 scaledFor_{0, 0, 0};
};

// The nearest points of a vertical segment (centre, half-length; a point when 0) and a slab, in the
// slab's space: `normal` points from the slab towards the segment and `distance` is negative when
// the segment reaches inside.
struct SlabClosest {
    btVector3 onSlab, normal;
    float distance;
};
SlabClosest ClosestToSlab(const ScaledSlab& slab, const btVector3& centre, float halfLength);

// For the dispatcher: sphere or capsule against a hull, in either order. Hulls that are no slabs go
// to `fallback` (Bullet's own convex pair algorithm).
struct SlabCollisionCreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* fallback = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

}  // namespace engine::detail
