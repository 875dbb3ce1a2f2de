/*
 * Drives a WorldFollower through a made-up projection and checks where its label lands one frame
 * after each change. One follower is taken through three target positions, in front of, behind and
 * again in front of the camera, and then through the target's destruction, so each step starts
 * from the state the last one left.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/WorldFollower.h"

using namespace engine;

TEST_F(UiTest, AFollowerSitsOnItsTargetsScreenPointAndHidesBehindTheCameraOrWhenTheTargetGoes) {
    GameObject& target = scene().CreateGameObject("Contestant");
    target.transform().SetPosition({3, 1, 10});
    RectTransform& label = UiFactory::CreateElement(scene(), "Name", root(), {200, 60});
    auto& follower = label.gameObject().AddComponent<WorldFollower>();
    follower.target = target;
    follower.worldOffset = {0, 2, 0};
    follower.screenOffset = {0, 40};  // canvas units: 20 pixels at half scale
    // A stand-in camera: 10 pixels per world unit around (100, 100), nothing behind z = 0.
    follower.projection = [](Vec3 w) -> std::optional<Vec3> {
        if (w.z <= 0) return std::nullopt;
        return Vec3(100 + w.x * 10, 100 + w.y * 10, w.z);
    };
    Frames(1);
    EXPECT_TRUE(follower.visible());
    // The world offset is added before projecting: (3, 1, 10) becomes (3, 3, 10), which projects
    // to (130, 130). The screen offset then adds 20 pixels to y, giving 150.
    EXPECT_NEAR(label.transform().position().x, 130, 1e-3f);
    EXPECT_NEAR(label.transform().position().y, 150, 1e-3f);
    const Rect r = label.ScreenRect();
    EXPECT_NEAR(r.x + r.width * 0.5f, 130, 1e-3f);

    target.transform().SetPosition({3, 1, -5});
    Frames(1);
    EXPECT_FALSE(follower.visible());
    // A hidden label is also parked far off the screen's left side.
    EXPECT_LT(label.ScreenRect().x, -1000);

    target.transform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_NEAR(label.transform().position().x, 100, 1e-3f);
    scene().Destroy(target);
    Frames(1);
    EXPECT_FALSE(follower.visible());
}
