// Game controllers through SDL, driven by a virtual controller: plugging in while the app runs,
// the stick with its dead zone, buttons, the menu keys the pad stands in for, and unplugging with
// buttons held.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/VirtualController.h"

using engine::GamepadButton;
using engine::Gamepads;
using engine::Input;
using engine::Key;
using engine::Vec2;

namespace {

// Attaches the pads and then the input to one app, and undoes both in the destructor body, while
// the app is still alive because members are destroyed afterwards. Both are static, so without
// this a held button or an open pad could carry over into the next test.
class GamepadsTest : public ::testing::Test {
protected:
    GamepadsTest() {
        Gamepads::AttachTo(h.app());
        Input::AttachTo(h.app());
    }
    ~GamepadsTest() override {
        Gamepads::Shutdown();
        Input::Reset();
    }
    void Frame() { h.Frames(1); }

    // Declared before the app, so it is capturing before the app is built and goes away after it.
    engine::LogCapture log;
    testing_support::HeadlessApp h;
};

TEST_F(GamepadsTest, APadPluggedInWhileRunningIsFoundAndUnpluggingItReleasesWhatWasHeld) {
    // One frame with no pad gives the baseline, so the later count of 1 must come from plugging in
    // during the run.
    Frame();
    EXPECT_EQ(Gamepads::connected(), 0);
    testing_support::VirtualController pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    Frame();
    EXPECT_EQ(Gamepads::connected(), 1);
    EXPECT_TRUE(log.Contains("controller connected"));

    pad.SetButton(GamepadButton::West, true);
    pad.SetStick({1, 0});
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::West));
    EXPECT_EQ(Input::gamepadStick(), Vec2(1, 0));

    // The button and the stick are still held here; no release is sent by the test, so the one
    // seen below has to be made up by the engine.
    pad.Unplug();
    Frame();
    EXPECT_EQ(Gamepads::connected(), 0);
    EXPECT_TRUE(log.Contains("controller disconnected"));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::West)) << "a pad pulled out lets go of its buttons";
    EXPECT_EQ(Input::gamepadStick(), Vec2(0, 0));
}

// The raw position set on the virtual controller and the value the game should read from it, with
// up as positive y.
struct StickCase {
    const char* name;
    Vec2 raw;
    Vec2 read;
    friend void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class GamepadStick : public GamepadsTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(GamepadStick, ReadsTheStickPastTheDeadZoneWithYUp) {
    testing_support::VirtualController pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    // Set before the first frame, so that single frame has to find the pad and read its stick as
    // well.
    pad.SetStick(GetParam().raw);
    Frame();
    const Vec2 read = Input::gamepadStick();
    EXPECT_NEAR(read.x, GetParam().read.x, 1e-3f);
    EXPECT_NEAR(read.y, GetParam().read.y, 1e-3f);
}

// The numbers fit a round dead zone of 0.2 with the rest stretched to the full range: 0.6 reads as
// (0.6 - 0.2) / 0.8 = 0.5. The point (0.15, 0.1) has length 0.18 and reads as zero, and the corner
// (-1, -1) is brought back to length 1, which gives -0.7071 on each axis.
INSTANTIATE_TEST_SUITE_P(Cases, GamepadStick,
    ::testing::Values(StickCase{"FullRight", {1, 0}, {1, 0}},
                      StickCase{"FullUp", {0, 1}, {0, 1}},
                      StickCase{"FullDownLeft", {-1, -1}, {-0.7071f, -0.7071f}},
                      StickCase{"InsideTheDeadZone", {0.15f, 0.1f}, {0, 0}},
                      StickCase{"HalfwayRightIsStretched", {0.6f, 0}, {0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MenuCase {
    const char* name;
    GamepadButton button;
    Key key;
    friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

class GamepadMenuKey : public GamepadsTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(GamepadMenuKey, PressesAndReleasesTheKeyTheMenusRead) {
    testing_support::VirtualController pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    // The pad is found in this frame, so the press below is a change on a known pad.
    Frame();
    pad.SetButton(GetParam().button, true);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GetParam().button));
    // The key goes down in the same frame as its button, with no frame of delay.
    EXPECT_TRUE(Input::GetKeyDown(GetParam().key));
    Frame();
    EXPECT_TRUE(Input::GetKey(GetParam().key)) << "held while the button is held";
    pad.SetButton(GetParam().button, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(GetParam().key));
}

// East, Back and Start share Escape. Each case presses one button alone, so what happens when two
// of them overlap is not covered here.
INSTANTIATE_TEST_SUITE_P(Cases, GamepadMenuKey,
    ::testing::Values(MenuCase{"DpadUp", GamepadButton::DpadUp, Key::Up},
                      MenuCase{"DpadDown", GamepadButton::DpadDown, Key::Down},
                      MenuCase{"DpadLeft", GamepadButton::DpadLeft, Key::Left},
                      MenuCase{"DpadRight", GamepadButton::DpadRight, Key::Right},
                      MenuCase{"SouthConfirms", GamepadButton::South, Key::Enter},
                      MenuCase{"EastGoesBack", GamepadButton::East, Key::Escape},
                      MenuCase{"BackGoesBack", GamepadButton::Back, Key::Escape},
                      MenuCase{"StartOpensTheMenu", GamepadButton::Start, Key::Escape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadsTest, TheShootButtonsAreNoMenuKeys) {
    testing_support::VirtualController pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    Frame();
    pad.SetButton(GamepadButton::West, true);
    pad.SetButton(GamepadButton::RightTrigger, true);
    pad.SetButton(GamepadButton::RightShoulder, true);
    Frame();
    // These checks show that the presses arrived; without them the missing keys below could just
    // mean that no input came through.
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::RightTrigger));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::RightShoulder));
    for (Key k : {Key::Enter, Key::Escape, Key::Space, Key::Up, Key::Down, Key::Left, Key::Right})
        EXPECT_FALSE(Input::GetKey(k)) << static_cast<int>(k);
}

}  // namespace
