// Balls and upright capsules against a field part's slab: the arithmetic contact agrees with
// Bullet's own closest-point search, and only hulls that are straight prisms count as slabs.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/detail/SlabCollision.h"
#include "engine/render/Primitives.h"

namespace {

using engine::detail::Slab;
using engine::detail::SlabHullShape;

// The vertices are passed on as the mesh holds them, without removing repeated positions, so
// Slab::Of must cope with whatever repeats the mesh has.
std::vector<btVector3> PointsOf(const engine::RingSectorDef& def) {
    std::vector<btVector3> points;
    for (const auto& v : engine::Primitives::RingSector(def)->vertices()) points.emplace_back(v.position.x, v.position.y, v.position.z);
    return points;
}

// Eight corners at heights 0.5 and -0.5. Different half widths make the sides lean: Box(0.8f, 1)
// has its top corners at 0.8 and its bottom corners at 1, so the two outlines differ.
std::vector<btVector3> Box(float topHalf, float bottomHalf) {
    std::vector<btVector3> points;
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
            points.emplace_back(x * topHalf, 0.5f, z * topHalf);
            points.emplace_back(x * bottomHalf, -0.5f, z * bottomHalf);
        }
    return points;
}

// Each case breaks at most one condition of a straight prism: sides that lean, no height, a third
// level, or a corner without a partner at the other level.
TEST(Slab, OnlyStraightPrismsAreSlabs) {
    struct Case {
        const char* what;
        std::vector<btVector3> points;
        bool slab;
    };
    // The ring sector must stay first, because the checks after the loop read cases[0]. The flat
    // case has all its points at height 0.
    std::vector<Case> cases = {
        {"ring sector", PointsOf({4.5f, 12.5f, 0.3f, 35.7f, 1.2f, 3}), true},
        {"disc", PointsOf({0, 4.5f, 0, 360, 1.2f, 16}), true},
        {"box", Box(1, 1), true},
        {"frustum", Box(0.8f, 1), false},
        {"flat", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 2}, {2, 0, 0}}, false},
    };
    std::vector<btVector3> bump = Box(1, 1);
    // The height 0.8 is a third level besides 0.5 and -0.5.
    bump.emplace_back(0, 0.8f, 0);  // a point above the top
    cases.push_back({"box with a peak", bump, false});
    std::vector<btVector3> ledge = Box(1, 1);
    // Nothing lies at (1.5, -0.5, 0), so the top outline reaches further than the bottom one.
    ledge.emplace_back(1.5f, 0.5f, 0);  // a corner only at the top
    cases.push_back({"box with a ledge", ledge, false});
    for (const Case& c : cases) {
        const auto slab = Slab::Of(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(slab.has_value(), c.slab) << c.what;
    }
    // Finding a slab is not enough, so its measurements are checked too. The ASSERT keeps the
    // empty optional from being dereferenced below.
    const auto sector = Slab::Of(cases[0].points.data(), static_cast<int>(cases[0].points.size()));
    ASSERT_TRUE(sector);
    // Three segments give four corners on each arc. The inner arc's two middle corners bulge
    // towards the outer arc and so lie inside the convex hull, which leaves 4 + 2 = 6.
    EXPECT_EQ(sector->outline.size(), 6u) << "four outer corners and the inner chord's two ends";
    // The height of 1.2 is centred on the origin, so it runs from -0.6 to 0.6.
    EXPECT_FLOAT_EQ(sector->yMin, -0.6f);
    EXPECT_FLOAT_EQ(sector->yMax, 0.6f);
}

// The hull as the physics world builds it for a field part, scaled.
std::unique_ptr<SlabHullShape> FieldPart(btVector3 scaling) {
    auto hull = std::make_unique<SlabHullShape>();
    // Passing false puts off the bounding box, which is then computed once after the last point.
    for (const btVector3& p : PointsOf({4.5f, 12.5f, 0.3f, 35.7f, 1.2f, 3})) hull->addPoint(p, false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(0.01f);
    // This needs all the points in place. The scale is set afterwards, so the slab read by the
    // test has to follow a later change of scale.
    hull->FindSlab();
    hull->setLocalScaling(scaling);
    return hull;
}

// Bullet's search between `shape` at `at` (upright) and the hull at the origin.
btPointCollector Search(const btConvexShape& shape, const btConvexShape& hull, btVector3 at) {
    // The simplex solver carries state through a search, so each call gets its own. The
    // penetration solver gives depth and normal when the shapes overlap.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    // The hull is the second shape, B, so the reported normal points from the hull towards `shape`
    // and the reported point lies on the hull. The comparisons below depend on this order.
    btGjkPairDetector search(&shape, &hull, &simplex, &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), at);
    input.m_transformB = btTransform::getIdentity();
    btPointCollector result;
    search.getClosestPoints(input, result, nullptr);
    return result;
}

TEST(Slab, ContactsAgreeWithBulletsSearchAroundAFieldPart) {
    // The second scale differs on each axis, so a slab that used the wrong axis's factor, or a
    // single one, would disagree with Bullet.
    for (const btVector3 scaling : {btVector3(1, 1, 1), btVector3(1.3f, 0.7f, 0.9f)}) {
        const auto hull = FieldPart(scaling);
        const auto* slab = SlabHullShape::Of(*hull);
        ASSERT_NE(slab, nullptr);
        btSphereShape ball(0.5f);
        btCapsuleShape body(0.4f, 1.0f);  // half of the straight part: 0.5
        int compared = 0, penetrating = 0;
        // The grid runs past the sector on all sides, and the heights lie below, within and above
        // the slab, so faces, sides, edges and corners all get their turn.
        for (float x = -1.0f; x <= 14.0f; x += 0.7f)
            for (float z = -1.0f; z <= 14.0f; z += 0.7f)
                for (float y : {-2.0f, -0.9f, -0.3f, 0.2f, 0.95f, 1.4f}) {
                    const btVector3 at(x, y, z);
                    for (const bool capsule : {false, true}) {
                        const btConvexShape& shape = capsule ? static_cast<const btConvexShape&>(body) : ball;
                        const float radius = capsule ? body.getRadius() : ball.getRadius();
                        // A half height of 0 shrinks the capsule's axis to a point, which is the
                        // ball.
                        const auto c = engine::detail::ClosestToSlab(*slab, at, capsule ? body.getHalfHeight() : 0);
                        // The slab's distance is taken from the ball's centre or capsule's axis to
                        // the bare slab. Example, unscaled, over the top at y = 1.4: the ball
                        // gives 0.8 - 0.5 - 0.01 = 0.29, while the capsule's axis ends at 0.9 and
                        // gives 0.3 - 0.4 - 0.01 = -0.11, an overlap.
                        const float distance = c.distance - radius - hull->getMargin();
                        if (distance > 1.0f) continue;  // beyond any contact
                        const btPointCollector bullet = Search(shape, *hull, at);
                        ASSERT_TRUE(bullet.m_hasResult);
                        ++compared;
                        penetrating += distance < 0;
                        EXPECT_NEAR(distance, bullet.m_distance, 2e-3f) << "at " << x << ", " << y << ", " << z << " capsule " << capsule;
                        // Close to touching, only the distance is compared. A dot product of 0.999
                        // allows the unit normals to differ by about 2.5 degrees.
                        if (std::abs(distance) > 0.02f) {
                            EXPECT_GT(c.normal.dot(bullet.m_normalOnBInWorld), 0.999f) << "at " << x << ", " << y << ", " << z;
                        }
                        // Apart, the point on the slab is Bullet's too (along a side, a capsule's
                        // could be anywhere on the stretch it faces); inside, any point of the face is.
                        const bool alongSide = capsule && std::abs(c.normal.y()) < 0.5f;
                        if (distance > 0.02f && !alongSide) {
                            // Bullet's point lies on the hull's surface with its margin, so the
                            // bare slab's point is moved out by the margin first.
                            const btVector3 onSlab = c.onSlab + c.normal * hull->getMargin();
                            EXPECT_LT((onSlab - bullet.m_pointInWorld).length(), 5e-3f) << "at " << x << ", " << y << ", " << z;
                        }
                    }
                }
        // The loop skips far positions, so these counts make sure that enough contacts and
        // overlaps were really compared for each scale.
        EXPECT_GT(compared, 200);
        EXPECT_GT(penetrating, 20);
    }
}

}  // namespace
