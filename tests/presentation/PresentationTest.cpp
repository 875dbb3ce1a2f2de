// The player's swipe steering, the edge pointers, the camera rig's distances and the lighting
// choice, on small scenes of real components.
#include <gtest/gtest.h>

#include "arena/BallHolderController.h"
#include "arena/Field.h"
#include "arena/camera/CameraRig.h"
#include "arena/camera/LightingController.h"
#include "arena/input/DirectionGuide.h"
#include "arena/input/SwipeController.h"
#include "engine/input/Input.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PointerScript.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// One row of the swipe table. The path is in screen pixels with y pointing up. The expected
// direction lies on the ground, where a drag to the right gives x and a drag upwards gives z.
struct Drag {
    const char* name;
    std::vector<Vec2> path;  // pressed at the first point, dragged through the others
    bool release;
    Vec3 expected;
};

class SwipeDrag : public testing::TestWithParam<Drag> {};

}  // namespace

TEST_P(SwipeDrag, GivesTheDirectionOfTheDragSinceTouchDown) {
    testing_support::HeadlessApp h;
    engine::Input::AttachTo(h.app());
    auto& swipe = h.scene().CreateGameObject("Player").AddComponent<SwipeController>();
    testing_support::PointerScript pointer(h.app());
    const Drag& d = GetParam();
    pointer.Press(d.path.front());
    // The first point was used for the press, so dragging starts from the second.
    for (std::size_t i = 1; i < d.path.size(); ++i) pointer.DragTo(d.path[i], 4);
    if (d.release) pointer.Release();
    const Vec3 got = swipe.Direction();
    EXPECT_NEAR(got.x, d.expected.x, 1e-4f);
    // Height is compared exactly while x and z have a tolerance, because a swipe must never put
    // anything into y.
    EXPECT_EQ(got.y, 0);
    EXPECT_NEAR(got.z, d.expected.z, 1e-4f);
}

// A drag of 100 pixels gives full length, so 50 to the right gives 0.5. Travel beyond that is not
// remembered: after 300 up the direction is 1, and 100 back takes it to 0, although the finger is
// still 200 above its start. The diagonal is limited by length, not by axis, so (1, 1) becomes
// about 0.707 on both. The released drag of (60, 80) had reached full length, so its zero comes
// from the release.
INSTANTIATE_TEST_SUITE_P(
    Table, SwipeDrag,
    testing::Values(Drag{"Right50", {{500, 500}, {550, 500}}, false, {0.5f, 0, 0}},
                    Drag{"Up300ThenDown100", {{500, 500}, {500, 800}, {500, 700}}, false, {0, 0, 0}},
                    Drag{"UpSaturatesAtOne", {{500, 500}, {500, 900}}, false, {0, 0, 1}},
                    Drag{"ReleaseZeroes", {{500, 500}, {560, 580}}, true, {0, 0, 0}},
                    Drag{"DiagonalClampsToUnitLength", {{0, 0}, {100, 100}}, false, {0.70710678f, 0, 0.70710678f}}),
    [](const testing::TestParamInfo<Drag>& info) { return info.param.name; });

// A press and release between two reads must not leave a stale direction behind, or the player
// would keep walking after a tap.
TEST(SwipeDrag, TouchDownAndUpInOneFrameLeavesNoDirection) {
    testing_support::HeadlessApp h;
    engine::Input::AttachTo(h.app());
    auto& swipe = h.scene().CreateGameObject("Player").AddComponent<SwipeController>();
    testing_support::PointerScript(h.app()).Tap({300, 300});
    EXPECT_EQ(swipe.Direction(), Vec3(0, 0, 0));
}

TEST(DirectionGuidePlacement, PointsFromTheCentreAndSitsInsideTheBorderWhenOffScreen) {
    const Vec2 screen{1000, 2000};
    struct Case {
        Vec3 p;
        float margin;
        Vec3 position;
        float angle;
    };
    // The angle is 0 for up, positive to the left and negative to the right. In the corner case
    // the offset from the centre (500, 1000) is (-800, -1300), which is 180 - atan(800/1300) =
    // 148.39 degrees from up. With the margin of 900, x has no room left on a width of 1000 and
    // stops at 500, while y may still lie between 900 and 1100 and keeps its 1000.
    const Case cases[] = {
        {{500, 1000, 5}, 0, DirectionGuide::OnScreen, 0},         // on screen: hidden
        {{0, 1000, 5}, 0, {0, 1000, 0}, 90},                      // exactly on the border counts as off
        {{1500, 1000, 5}, 0, {1000, 1000, 0}, -90},               // off to the right
        {{500, 2600, 5}, 0, {500, 2000, 0}, 0},                   // off the top: straight up
        {{500, -400, 5}, 0, {500, 0, 0}, 180},                    // off the bottom
        {{1500, 1000, 5}, 90, {910, 1000, 0}, -90},               // the margin keeps it whole on screen
        {{-300, -300, 5}, 90, {90, 90, 0}, 148.39f},             // a corner: inside on both axes
        {{1500, 1000, 5}, 900, {500, 1000, 0}, -90},              // a margin past half the screen stops at the middle
    };
    for (const Case& c : cases) {
        const auto placed = DirectionGuide::PlaceFor(c.p, screen, c.margin);
        EXPECT_EQ(placed.position, c.position) << c.p.x << "," << c.p.y;
        // Comparing sizes lets 180 and -180 both stand for straight down. Left and right are told
        // apart by the position, which is compared exactly above.
        EXPECT_NEAR(std::abs(placed.angle), std::abs(c.angle), 1e-2f) << c.p.x << "," << c.p.y;
    }
}

TEST(CameraRigDistance, FollowsTheTargetsScale) {
    testing_support::HeadlessApp h;
    auto& target = h.scene().CreateGameObject("Target");
    auto& camera = h.scene().CreateGameObject("Camera");
    camera.transform().SetPosition({0, 6, -8});  // 10 from the target
    auto& rig = camera.AddComponent<CameraRig>();
    rig.ratioBySize = 0.2f;
    // Set before the first frame runs, while the camera still stands at the offset (0, 6, -8) that
    // the rig starts from.
    rig.Target = target;
    h.Frames(3);  // at least one physics step
    EXPECT_NEAR(engine::Distance(camera.transform().position(), target.transform().position()), 9.6f, 1e-4f);
    target.transform().SetLocalScale({2, 2, 2});
    target.transform().SetPosition({3, 0, 1});
    h.Frames(2);
    // Doubling the scale lengthens the distance from 9.6 to 11.2, that is by 1.6 for one unit of
    // scale. The target has moved as well, so the rig must follow the new position and not keep
    // the old one.
    EXPECT_NEAR(engine::Distance(camera.transform().position(), target.transform().position()), 11.2f, 1e-4f);
    // The starting offset has a height of 6 in a length of 10. A y of 0.6 in the unit vector shows
    // that the distance changes along the same line of sight, without tilting the camera.
    EXPECT_NEAR(engine::Normalized(camera.transform().position() - target.transform().position()).y, 0.6f, 1e-4f);
}

TEST(LightingChoice, TheLastEntryNamedAfterTheFieldWinsAndUnknownFieldsGetTheDefault) {
    testing_support::HeadlessApp h;
    auto& lighting = h.scene().CreateGameObject("Lighting").AddComponent<LightingController>();
    lighting.Default.name = "Default";
    for (const char* name : {"Ice", "Dusk", "Ice"}) {
        LightSetting setting;
        setting.name = name;
        lighting.FieldSettings.push_back(setting);
    }
    lighting.FieldSettings[2].SunColor = {1, 0, 0, 1};
    // Addresses are compared because both Ice entries carry the same name. Expecting the entry at
    // index 2 rules out a search that stops at the first match, which would return index 0.
    EXPECT_EQ(&lighting.SettingFor("Ice"), &lighting.FieldSettings[2]);
    EXPECT_EQ(&lighting.SettingFor("Dusk"), &lighting.FieldSettings[1]);
    EXPECT_EQ(&lighting.SettingFor("Nowhere"), &lighting.Default);
}
