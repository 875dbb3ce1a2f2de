/*
 * Finds contacts between a sphere or capsule and a hull that is an upright prism by direct
 * geometry instead of an iterative search. FindSlab recognises the prism once from the hull's
 * points, SlabHullShape::Of keeps its edges at the current scale, and the collision algorithm
 * takes the closest point from ClosestToSlab and adds it to Bullet's manifold. Hulls without a
 * slab go to the fallback create function, and capsules tilted against the slab go to Bullet's
 * search.
 */
#include "engine/physics/detail/SlabCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Heights and corners this close count as the same (relative to the hull's size).
constexpr float kRelativeTolerance = 1e-5f;
// A capsule counts as upright in the slab's space while its axis is this close to the slab's y
// (cosine; about 0.08°, so the ends sit within a millimetre of where an exact search puts them).
constexpr float kUprightCosine = 1.0f - 1e-6f;

// Positive when the path o, a, b turns counter-clockwise with x to the right and z up, zero when
// the three are in line.
float Cross(const Slab::Corner& o, const Slab::Corner& a, const Slab::Corner& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Counter-clockwise convex outline of the points, collinear ones dropped (monotone chain).
std::vector<Slab::Corner> Outline(std::vector<Slab::Corner> points) {
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    if (points.size() < 3) return {};
    // Each of the two passes pushes a point at most once, so twice the count is enough room.
    std::vector<Slab::Corner> hull(2 * points.size());
    std::size_t k = 0;
    for (const auto& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The second half runs back from the last point but one. `lower` stops it from removing points
    // of the finished first half.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The last point pushed is the starting point again, so it is dropped. Repeated points vanish
    // too, as their cross product is zero: the eight corners of a box leave four.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

std::optional<Slab> Slab::Of(const btVector3* points, int count) {
    // The smallest prism has a triangle at each of two heights, which makes six points.
    if (count < 6) return std::nullopt;
    Slab slab;
    slab.yMin = slab.yMax = points[0].y();
    float extent = 0;
    for (int i = 0; i < count; ++i) {
        slab.yMin = std::min(slab.yMin, points[i].y());
        slab.yMax = std::max(slab.yMax, points[i].y());
        extent = std::max({extent, std::abs(points[i].x()), std::abs(points[i].y()), std::abs(points[i].z())});
    }
    // Scales with the largest coordinate: a hull reaching out to 2 allows a difference of 0.00002.
    const float tolerance = kRelativeTolerance * extent;
    // A flat set of points has no separate top and bottom.
    if (slab.yMax - slab.yMin <= tolerance) return std::nullopt;
    std::vector<Corner> corners;
    for (int i = 0; i < count; ++i) {
        const float y = points[i].y();
        if (y - slab.yMin > tolerance && slab.yMax - y > tolerance) return std::nullopt;
        corners.push_back({points[i].x(), points[i].z()});
    }
    slab.outline = Outline(corners);
    if (slab.outline.size() < 3) return std::nullopt;
    // Every point lies in the top or the bottom face; a prism when each face's outline is the
    // whole outline, that is when every corner is there at both heights.
    const auto near = [tolerance](const Corner& a, float x, float z) {
        return std::abs(a.x - x) <= tolerance && std::abs(a.z - z) <= tolerance;
    };
    for (const Corner& c : slab.outline)
        for (const float level : {slab.yMin, slab.yMax}) {
            bool found = false;
            for (int i = 0; i < count && !found; ++i)
                found = near(c, points[i].x(), points[i].z()) && std::abs(points[i].y() - level) <= tolerance;
            // A pyramid with its tip cut off ends here: the corners of its smaller top lie inside
            // the outline, so the outline's own corners are missing at yMax.
            if (!found) return std::nullopt;
        }
    return slab;
}

// Needs positive scaling, as ScaledDims delivers: a negative one could swap yMin with yMax or turn
// the outline round, and zero would give edges without length.
void Slab::ScaleInto(const btVector3& scaling, ScaledSlab& s) const {
    s.edges.clear();
    s.yMin = yMin * scaling.y();
    s.yMax = yMax * scaling.y();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Corner& a = outline[i];
        const Corner& b = outline[(i + 1) % outline.size()];
        const float ax = a.x * scaling.x(), az = a.z * scaling.z();
        const float ex = b.x * scaling.x() - ax, ez = b.z * scaling.z() - az;
        const float length = std::sqrt(ex * ex + ez * ez);
        // Normals come from the scaled edges, since uneven scaling changes their direction. The
        // outline runs counter-clockwise, so they point outwards: the edge from (-1, -1) to (1,
        // -1) gets normal (0, -1) and offset 1.
        const float nx = ez / length, nz = -ex / length;
        s.edges.push_back({ax, az, nx, nz, nx * ax + nz * az});
    }
}

void SlabHullShape::FindSlab() {
    slab_ = Slab::Of(getUnscaledPoints(), getNumPoints());
    // The user pointer marks a hull that has a slab, and Of relies on it before casting. Other
    // code must leave this shape's user pointer alone.
    setUserPointer(slab_ ? this : nullptr);
    // Room for its edges now, so the first contact (or a new scale) mid-step does not allocate.
    if (slab_) scaled_.edges.reserve(slab_->outline.size());
    // No real scaling is zero, so the next call of Of computes the edges afresh.
    scaledFor_ = btVector3(0, 0, 0);
}

const ScaledSlab* SlabHullShape::Of(const btCollisionShape& shape) {
    if (shape.getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE || !shape.getUserPointer()) return nullptr;
    const auto& hull = *static_cast<const SlabHullShape*>(shape.getUserPointer());
    // The edges are recomputed only after the scaling has changed. The result points into the hull
    // itself, so a later call after a new scaling overwrites what an earlier caller holds.
    if (hull.scaledFor_ != hull.getLocalScaling()) {
        hull.slab_->ScaleInto(hull.getLocalScaling(), hull.scaled_);
        hull.scaledFor_ = hull.getLocalScaling();
    }
    return &hull.scaled_;
}

// Treats the shape as a segment parallel to the slab's y, with `centre` in the slab's space; a
// sphere passes a half-length of 0. The normal points from the slab to the segment, and the
// distance is negative when the segment reaches inside. Radius and margin are left to the caller.
SlabClosest ClosestToSlab(const ScaledSlab& slab, const btVector3& centre, float halfLength) {
    const float x = centre.x(), z = centre.z();
    const float low = centre.y() - halfLength, high = centre.y() + halfLength;
    // The heights of the segment and the slab nearest each other (any shared one when they overlap).
    float segmentY, slabY;
    if (low > slab.yMax) {
        segmentY = low;
        slabY = slab.yMax;
    } else if (high < slab.yMin) {
        segmentY = high;
        slabY = slab.yMin;
    } else {
        // Equal heights tell the test below that the segment and the slab overlap vertically, so
        // only the outline can separate them.
        segmentY = slabY = std::clamp(centre.y(), std::max(low, slab.yMin), std::min(high, slab.yMax));
    }

    bool inside = true;
    float bestSquared = 0, cx = x, cz = z;
    for (std::size_t i = 0; i < slab.edges.size(); ++i) {
        const ScaledSlab::Edge& e = slab.edges[i];
        // A point exactly on the edge line counts as inside.
        if (e.nx * x + e.nz * z <= e.offset) continue;
        // Outside this edge: the outline's nearest point lies on one of the edges outside.
        const ScaledSlab::Edge& next = slab.edges[(i + 1) % slab.edges.size()];
        const float ex = next.x - e.x, ez = next.z - e.z;
        // Clamping keeps the projection on the edge. For the edge from (-1, -1) to (1, -1) and the
        // point (3, -2), t is 8 / 4 = 2, cut to 1, which gives the corner (1, -1).
        const float t = std::clamp(((x - e.x) * ex + (z - e.z) * ez) / (ex * ex + ez * ez), 0.0f, 1.0f);
        const float px = e.x + t * ex, pz = e.z + t * ez;
        const float squared = (x - px) * (x - px) + (z - pz) * (z - pz);
        // `inside` is still true at the first edge that fails, so that edge's point is taken
        // without a comparison.
        if (inside || squared < bestSquared) {
            bestSquared = squared;
            cx = px;
            cz = pz;
        }
        inside = false;
    }

    // Straight above or below the slab, cx and cz are still x and z, so the difference is
    // vertical.
    if (!inside || segmentY != slabY) {
        const btVector3 onSlab(cx, slabY, cz);
        const btVector3 delta = btVector3(x, segmentY, z) - onSlab;
        const float distance = delta.length();
        // A shorter difference gives no reliable direction; the code below then takes its normal
        // from a face.
        if (distance > 1e-7f) return {onSlab, delta / distance, distance};
    }
    // The segment reaches inside: out by the shortest way, through the top, the bottom or a side.
    SlabClosest best{btVector3(x, slab.yMax, z), btVector3(0, 1, 0), -(slab.yMax - low)};
    // Leaving through the top costs yMax - low, through the bottom high - yMin. For a slab from 0
    // to 1 and a segment from 0.8 to 1.8 these are 0.2 and 1.8, so the top stays with distance
    // -0.2 unless a side is nearer.
    if (high - slab.yMin < -best.distance) best = {btVector3(x, slab.yMin, z), btVector3(0, -1, 0), -(high - slab.yMin)};
    for (const ScaledSlab::Edge& e : slab.edges) {
        const float depth = e.offset - (e.nx * x + e.nz * z);
        if (depth < -best.distance)
            best = {btVector3(x + e.nx * depth, segmentY, z + e.nz * depth), btVector3(e.nx, 0, e.nz), -depth};
    }
    return best;
}

namespace {

// Bullet keeps one of these for a pair while the pair lasts. It holds its manifold from
// construction to destruction, so contacts carry over between steps. `swapped_` records that the
// hull came as the first body.
class SlabCollisionAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SlabCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* convex,
                           const btCollisionObjectWrapper* slab, bool swapped)
        : btActivatingCollisionAlgorithm(info, convex, slab), swapped_(swapped) {
        // The manifold lists the sphere or capsule first in both orders. Bullet's result object
        // compares the bodies and maps the points itself, so contacts are given with the normal
        // from the hull towards the other shape.
        manifold_ = m_dispatcher->getNewManifold(convex->getCollisionObject(), slab->getCollisionObject());
    }
    ~SlabCollisionAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override {
        const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* hull = swapped_ ? body0 : body1;
        // Must come before contacts are added, as the result writes them into this manifold.
        result->setPersistentManifold(manifold_);
        const btCollisionShape& shape = *convex->getCollisionShape();
        const ScaledSlab* slab = SlabHullShape::Of(*hull->getCollisionShape());
        const btTransform& slabPose = hull->getWorldTransform();
        const btTransform& convexPose = convex->getWorldTransform();
        float radius = 0, halfLength = 0;
        bool upright = true;
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            radius = static_cast<const btSphereShape&>(shape).getRadius();
        } else {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            radius = capsule.getRadius();
            halfLength = capsule.getHalfHeight();
            // The transpose of a rotation is its inverse, so this brings the capsule's axis into
            // the slab's space. The absolute value below also accepts a capsule standing on its
            // head.
            const btVector3 axis = slabPose.getBasis().transpose() * convexPose.getBasis().getColumn(capsule.getUpAxis());
            upright = std::abs(axis.y()) >= kUprightCosine;
        }
        if (!slab || !upright) {
            Search(*convex, *hull, info, *result);
        } else {
            const SlabClosest c = ClosestToSlab(*slab, slabPose.invXform(convexPose.getOrigin()), halfLength);
            const float margin = hull->getCollisionShape()->getMargin();
            const btVector3 normal = slabPose.getBasis() * c.normal;
            // The hull's margin lies outside its points, so the contact moves out by it. A
            // distance of 0.5 with radius 0.45 and margin 0.01 leaves a gap of 0.04; a negative
            // value is overlap.
            result->addContactPoint(normal, slabPose * (c.onSlab + c.normal * margin), c.distance - radius - margin);
        }
        // Drops points kept from earlier steps that the bodies have since moved away from.
        result->refreshContactPoints();
    }

    // 1 tells Bullet that no impact falls within the step.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override { return 1; }

    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

private:
    // Bullet's own closest-point search, for a capsule tilted against the slab.
    void Search(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& hull, const btDispatcherInfo& info,
                btManifoldResult& result) {
        const auto* a = static_cast<const btConvexShape*>(convex.getCollisionShape());
        const auto* b = static_cast<const btConvexShape*>(hull.getCollisionShape());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver penetration;
        btGjkPairDetector search(a, b, &simplex, &penetration);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        // Beyond this distance the result would discard the point anyway, so the search may give
        // up early. A capsule's margin in Bullet is its radius.
        const float reach = a->getMargin() + b->getMargin() + manifold_->getContactBreakingThreshold() + result.m_closestPointDistanceThreshold;
        input.m_maximumDistanceSquared = reach * reach;
        input.m_transformA = convex.getWorldTransform();
        input.m_transformB = hull.getWorldTransform();
        search.getClosestPoints(input, result, info.m_debugDraw);
    }

    btPersistentManifold* manifold_;
    bool swapped_;
};

}  // namespace

// The dispatcher's pool hands out blocks the size of its largest built-in algorithm.
static_assert(sizeof(SlabCollisionAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// To be registered only for a sphere or capsule paired with a convex hull, in either order:
// processCollision takes a shape that is not a sphere for a capsule without checking.
btCollisionAlgorithm* SlabCollisionCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                        const btCollisionObjectWrapper* body0,
                                                                        const btCollisionObjectWrapper* body1) {
    const bool swapped = body0->getCollisionShape()->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* hull = swapped ? body0 : body1;
    // Decided when the pair is created, and it also brings the edges to the current scale.
    if (!SlabHullShape::Of(*hull->getCollisionShape())) return fallback->CreateCollisionAlgorithm(info, body0, body1);
    // The memory belongs to the dispatcher, which takes it back after Bullet has run the
    // destructor, so the algorithm must not be deleted.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SlabCollisionAlgorithm));
    return new (memory) SlabCollisionAlgorithm(info, swapped ? body1 : body0, hull, swapped);
}

}  // namespace engine::detail
