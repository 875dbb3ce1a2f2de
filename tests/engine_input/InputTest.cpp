/*
 * Feeds pointer, touch, key and text events into the static Input and checks what the game reads
 * after each frame. Injected events wait in order until a frame latches them; a press or release
 * that would hide an earlier edge of the same button is held over to a later frame. Tests
 * therefore inject first, step a frame and then compare the down, held and up flags as one value.
 * Input outlives each test's app, so the fixture resets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PointerScript.h"

using engine::Input;
using engine::Key;
using engine::Vec2;

namespace {

// What the pointer read in one frame: went down, held, went up.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};
// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

// Reading does not use up an edge: the flags stay the same until the next frame, so a test may ask
// repeatedly.
Edges Pointer() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
Edges KeyEdges(Key k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

// A press counts as held in the very frame it goes down, and a release is no longer held in the
// frame it goes up.
constexpr Edges kWentDown{true, true, false};
constexpr Edges kHeld{false, true, false};
constexpr Edges kWentUp{false, false, true};
constexpr Edges kIdle{false, false, false};

class InputTest : public ::testing::Test {
protected:
    // Attaching makes the app's frames latch input; the reset on the way out clears the static
    // state for the next test.
    InputTest() { Input::AttachTo(h.app()); }
    ~InputTest() override { Input::Reset(); }

    void Frame() { h.Frames(1); }

    testing_support::HeadlessApp h;
};

TEST_F(InputTest, PressHoldReleaseGiveOneEdgeEach) {
    Input::InjectPointer(true, {10, 20});
    Frame();
    EXPECT_EQ(Pointer(), kWentDown);
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    Frame();
    EXPECT_EQ(Pointer(), kHeld);
    // The release carries its own position, which the pointer takes on without a separate move.
    Input::InjectPointer(false, {30, 40});
    Frame();
    EXPECT_EQ(Pointer(), kWentUp);
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
    Frame();
    EXPECT_EQ(Pointer(), kIdle);
}

// Events arriving faster than frames are spread over frames, one edge per frame, in order.
TEST_F(InputTest, EventsWithinOneFrameAreNotLost) {
    struct Case {
        const char* name;
        std::vector<bool> presses;  // injected before the first frame, true = down
        // What each following frame should read. A double tap queues four events and needs four
        // frames, then one idle frame to show that nothing is left over.
        std::vector<Edges> frames;
    };
    const std::vector<Case> cases = {
        {"tap", {true, false}, {kWentDown, kWentUp, kIdle}},
        {"double tap", {true, false, true, false}, {kWentDown, kWentUp, kWentDown, kWentUp, kIdle}},
        {"repeated down counts once", {true, true, false}, {kWentDown, kWentUp, kIdle}},
        {"release without press", {false}, {kIdle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind. The app stays attached, since the frames below
        // still deliver events.
        Input::Reset();
        for (bool down : c.presses) Input::InjectPointer(down, {5, 5});
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            Frame();
            EXPECT_EQ(Pointer(), c.frames[f]) << "frame " << f;
        }
    }
}

TEST_F(InputTest, MovesUpdatePositionInOrderWithPresses) {
    Input::InjectPointerMove({1, 2});
    Frame();
    EXPECT_EQ(Pointer(), kIdle);
    EXPECT_EQ(Input::mousePosition(), Vec2(1, 2));

    // The release waits for the next frame, and so does the move after it.
    Input::InjectPointer(true, {10, 10});
    // This move follows the press but comes before the release, so it lands in the press frame and
    // the pointer reads (20, 10) there.
    Input::InjectPointerMove({20, 10});
    Input::InjectPointer(false, {20, 10});
    Input::InjectPointerMove({99, 99});
    Frame();
    EXPECT_EQ(Pointer(), kWentDown);
    EXPECT_EQ(Input::mousePosition(), Vec2(20, 10));
    Frame();
    EXPECT_EQ(Pointer(), kWentUp);
    EXPECT_EQ(Input::mousePosition(), Vec2(99, 99));
}

TEST_F(InputTest, FirstFingerIsThePointer) {
    // Finger ids are arbitrary numbers; the pointer belongs to whichever finger came down while it
    // was free, here 7.
    Input::InjectTouch(7, true, {100, 100});
    Frame();
    EXPECT_EQ(Pointer(), kWentDown);
    EXPECT_EQ(Input::touchCount(), 1);

    // A second finger counts as a touch but neither moves nor presses the pointer.
    Input::InjectTouch(8, true, {500, 500});
    Input::InjectTouchMove(8, {600, 600});
    Input::InjectTouchMove(7, {110, 120});
    Frame();
    EXPECT_EQ(Pointer(), kHeld);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vec2(110, 120));

    // Lifting the pointer finger releases the pointer; the remaining finger does not take it over.
    Input::InjectTouch(7, false, {110, 120});
    Frame();
    EXPECT_EQ(Pointer(), kWentUp);
    EXPECT_EQ(Input::touchCount(), 1);
    // Finger 8 is still down but does not own the pointer, so its move must leave the position at
    // (110, 120).
    Input::InjectTouchMove(8, {700, 700});
    Frame();
    EXPECT_EQ(Pointer(), kIdle);
    EXPECT_EQ(Input::mousePosition(), Vec2(110, 120));

    // Once the pointer is free, the next finger down takes it.
    Input::InjectTouch(9, true, {50, 60});
    Frame();
    EXPECT_EQ(Pointer(), kWentDown);
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 60));
    // Fingers 8 and 9 are down; 7 was lifted earlier.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, TouchTapWithinOneFrameIsSeen) {
    Input::InjectTouch(3, true, {40, 40});
    Input::InjectTouch(3, false, {40, 40});
    Frame();
    EXPECT_EQ(Pointer(), kWentDown);
    // The lift waits for the next frame together with the pointer's release, so the finger still
    // counts in the frame it landed.
    EXPECT_EQ(Input::touchCount(), 1);
    Frame();
    EXPECT_EQ(Pointer(), kWentUp);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysHaveTheirOwnEdges) {
    Input::InjectKey(Key::Z, true);
    Input::InjectKey(Key::X, true);
    // Only X has a second event, so only X has to wait: Z and X both go down in the first frame,
    // and X goes up in the second while Z is held.
    Input::InjectKey(Key::X, false);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Z), kWentDown);
    EXPECT_EQ(KeyEdges(Key::X), kWentDown);
    EXPECT_EQ(KeyEdges(Key::F12), kIdle);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Z), kHeld);
    EXPECT_EQ(KeyEdges(Key::X), kWentUp);
    Input::InjectKey(Key::Z, false);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Z), kWentUp);
    EXPECT_EQ(KeyEdges(Key::X), kIdle);
    // A key number outside the enum must be ignored when injected and must read as not pressed,
    // rather than index past the key table.
    Input::InjectKey(static_cast<Key>(1000), true);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Count));
    EXPECT_FALSE(Input::GetKeyDown(static_cast<Key>(1000)));
}

TEST_F(InputTest, FocusLostReleasesEverythingHeld) {
    Input::InjectTouch(1, true, {10, 10});
    Input::InjectTouch(2, true, {20, 20});
    Input::InjectKey(Key::Left, true);
    Frame();
    // One event stands in for the releases that may not arrive once the window has lost focus: it
    // lets go of the pointer, the key and both fingers.
    Input::InjectFocusLost();
    Frame();
    EXPECT_EQ(Pointer(), kWentUp);
    EXPECT_EQ(KeyEdges(Key::Left), kWentUp);
    EXPECT_EQ(Input::touchCount(), 0);
    // The fingers' late releases change nothing.
    Input::InjectTouch(1, false, {10, 10});
    Frame();
    EXPECT_EQ(Pointer(), kIdle);
}

TEST_F(InputTest, TextArrivesOnlyWhileActiveAndLastsOneFrame) {
    // Text input has not been started, so this text is thrown away and must not turn up after the
    // start below.
    Input::InjectText("ignored");
    Frame();
    EXPECT_EQ(Input::TextInput(), "");

    Input::StartTextInput();
    EXPECT_TRUE(Input::textInputActive());
    // Pieces arriving within one frame are joined in order.
    Input::InjectText("雪");
    Input::InjectText("ball");
    Frame();
    EXPECT_EQ(Input::TextInput(), "雪ball");
    Frame();
    EXPECT_EQ(Input::TextInput(), "");

    Input::InjectText("dropped");
    // Stopping also discards text that was injected but not yet latched by a frame.
    Input::StopTextInput();
    Frame();
    EXPECT_EQ(Input::TextInput(), "");
}

TEST_F(InputTest, MalformedTextIsReplaced) {
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string bad = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // A broken sequence costs one replacement for its longest valid beginning. E9 9B is a good
    // start cut short and gives one, while ED may not be followed by A0, so ED, A0 and 80 are each
    // replaced, giving three.
    const std::vector<Case> cases = {
        {"ok \xF0\x9F\x98\x80", "ok \xF0\x9F\x98\x80"},  // four-byte sequence kept
        {"a\xFF" "b", "a" + bad + "b"},                     // byte that never starts a sequence
        {"\xC0\xAF", bad + bad},                              // overlong lead
        {"\xED\xA0\x80", bad + bad + bad},                    // surrogate
        {"\xE9\x9B", bad},                                    // truncated at the end
        {"\xE9" "x", bad + "x"},                              // truncated before ASCII
    };
    Input::StartTextInput();
    for (const Case& c : cases) {
        Input::InjectText(c.in);
        Frame();
        // Reports the length, because the input itself may not be printable.
        EXPECT_EQ(Input::TextInput(), c.out) << "input of " << c.in.size() << " bytes";
    }
}

TEST_F(InputTest, AttachingAgainLatchesOnceAndStartsClean) {
    Input::InjectPointer(true, {1, 1});
    Input::StartTextInput();
    Frame();
    // This is the second attach to the same app. If it added a second latch, the Space press below
    // would be latched twice in one frame and read as held instead of going down.
    Input::AttachTo(h.app());
    EXPECT_EQ(Pointer(), kIdle);
    EXPECT_FALSE(Input::textInputActive());
    Input::InjectKey(Key::Space, true);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Space), kWentDown);
}

TEST_F(InputTest, ScreenSizeIgnoresAMinimisedWindow) {
    EXPECT_EQ(Input::screenWidth(), 540);
    EXPECT_EQ(Input::screenHeight(), 960);
    Input::SetScreenSize(800, 1200);
    // A height of zero is what a minimised window reports; the whole call is ignored and 800 by
    // 1200 stays.
    Input::SetScreenSize(800, 0);
    EXPECT_EQ(Input::screenWidth(), 800);
    EXPECT_EQ(Input::screenHeight(), 1200);
}

TEST_F(InputTest, PointerScriptDragsFrameByFrame) {
    testing_support::PointerScript script(h.app());
    // The script steps the app's frames itself, so the edge can be read without calling Frame.
    script.Press({100, 100});
    EXPECT_EQ(Pointer(), kWentDown);
    std::vector<Vec2> seen;
    for (int i = 1; i <= 4; ++i) {
        // The second argument is the number of frames the drag takes. With one frame each, the
        // positions advance by 20 from 100, giving 120, 140, 160 and 180.
        script.DragTo({100.0f + 20.0f * static_cast<float>(i), 100}, 1);
        EXPECT_EQ(Pointer(), kHeld);
        seen.push_back(Input::mousePosition());
    }
    EXPECT_EQ(seen, (std::vector<Vec2>{{120, 100}, {140, 100}, {160, 100}, {180, 100}}));
    script.DragTo({180, 300}, 3);
    EXPECT_EQ(Input::mousePosition(), Vec2(180, 300));
    script.Release();
    EXPECT_EQ(Pointer(), kWentUp);
    script.Tap({5, 5});
    // A tap runs through both press and release, so what is left to read is the release frame.
    EXPECT_EQ(Pointer(), kWentUp);
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));
}

}  // namespace
