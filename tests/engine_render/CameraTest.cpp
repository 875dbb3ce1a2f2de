// Camera projections: screen points in pixels with y up, and their inverses.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;

namespace {

// Checks that a camera's projections agree with each other and with pixel positions worked out by
// hand for the fixture's 540 by 960 target. One test pins known points, another sends world points
// out to screen and viewport space and back, and the last covers how Camera::main() chooses
// between cameras. No frame is run, so the results come straight from the transforms and fields.
class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ScreenAxesFollowTheWorldsHandedness) {
    auto& camera = AddCamera({0, 0, -10});
    const Vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    // z is the depth along the view direction in world units, so from z = -10 the origin is 10
    // ahead.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 270);  // +x is to the right
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, 480);  // +y is up
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0);  // behind the camera

    // The top edge of the view at distance d is d·tan(fov/2) above the axis.
    const float top = 10 * std::tan(30 * kDeg2Rad);
    // 10·tan 30° is about 5.77, which relies on a default vertical field of view of 60 degrees.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 0}).y, 960, 1e-2f);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    auto& camera = AddCamera({3, 8, -12}, {35, -20, 0});
    camera.fieldOfView = 50;
    const Vec3 points[] = {{0, 0, 0}, {5, 1, 4}, {-7, 0, 12}, {2, -3, 30}};
    for (Vec3 p : points) {
        const Vec3 s = camera.WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0);
        const Vec3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(Distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
        const Ray ray = camera.ScreenPointToRay({s.x, s.y});
        // Measuring from the ray's own origin keeps this valid wherever along the line of sight
        // the ray starts.
        const Vec3 onRay = ray.GetPoint(Distance(ray.origin, p));
        EXPECT_NEAR(Distance(onRay, p), 0, 1e-3f);
        const Vec3 viewport = camera.WorldToViewportPoint(p);
        EXPECT_NEAR(viewport.x * Screen::width(), s.x, 1e-2f);
        EXPECT_NEAR(Distance(camera.ViewportToWorldPoint(viewport), p), 0, 1e-3f);
    }
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = app.scene().CreateGameObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &untagged);
    auto& tagged = AddCamera();
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &untagged);
}

}  // namespace
