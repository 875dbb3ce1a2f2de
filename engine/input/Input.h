// Pointer, touch, keyboard and text input as per-frame state. Platform code (the window) injects
// raw events at any time; once a frame, in Phase::Input after the window's event pump, Input
// latches them into this frame's "went down / held / went up" flags, which stay fixed for the rest
// of the frame. Main thread only.
//
// Positions are window pixels with the origin at the bottom-left and y up. The primary pointer
// (button 0) is the left mouse button or the first finger on a touch screen. At most one edge per
// button or key is latched in a frame: a press and release that arrive within one frame are seen as
// went-down in that frame and went-up in the next, so no tap is lost.
//
// Writing another platform feed: translate each native event into one Inject* call, report the
// drawable size through SetScreenSize, ignore mouse events the platform synthesises from touches
// (touches arrive through InjectTouch), call InjectFocusLost when the window loses focus, and start
// or stop native text entry to follow textInputActive(), and report the window's activity through
// InjectWindowActive. Game controllers feed through InjectGamepadStick / InjectGamepadButton
// (engine/input/Gamepads does it for SDL's game controllers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/fwd.h"

namespace engine {

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, Backquote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// The buttons of a game controller by position (South is A on most pads, East is B).
enum class GamepadButton {
    South, East, West, North, Back, Start, LeftShoulder, RightShoulder, RightTrigger,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

class Input {
public:
    // Hooks the latch into Phase::Input at order 0 (the window pumps at -100) and starts from a
    // clean state: nothing held, no pending events, text entry off.
    static void AttachTo(App& app);
    // Turns the events injected since the last latch into this frame's state. AttachTo's hook calls
    // it; exposed for drivers that run without an App.
    static void Latch();
    // Forgets every event and held state (tests, a new App).
    static void Reset();

    // Only button 0, the primary pointer, exists; other buttons always read false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Mouse wheel steps this frame: x to the right, y away from the user; zero when it did not turn.
    static Vec2 scrollDelta();
    // Fingers on the screen this frame.
    static int touchCount();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // The left stick of the controllers, x right and y up, length at most 1, zero inside the dead
    // zone; zero without a controller.
    static Vec2 gamepadStick();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    // The window has the focus and is not minimised (always true without a window).
    static bool windowActive();

    // UTF-8 text typed this frame while text entry is active; empty otherwise.
    static const std::string& TextInput();
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();

    // Drawable size in pixels, as engine::Screen has it: 540 × 960 until a backend reports its own.
    static int screenWidth();
    static int screenHeight();

    // Injection, used by the window and by tests. Events queue until the next latch.
    static void InjectPointer(bool down, Vec2 position);
    static void InjectPointerMove(Vec2 position);
    // The mouse wheel turned by these steps (several within a frame add up).
    static void InjectScroll(Vec2 steps);
    // A finger touched, moved or lifted. The first finger down while no finger drives the pointer
    // becomes the pointer until it lifts; other fingers only count towards touchCount().
    static void InjectTouch(std::int64_t finger, bool down, Vec2 position);
    static void InjectTouchMove(std::int64_t finger, Vec2 position);
    static void InjectKey(Key key, bool down);
    // Ignored unless text entry is active; malformed UTF-8 is replaced by U+FFFD.
    static void InjectText(std::string_view utf8);
    // Releases the pointer, every finger and every key (the window lost focus and will not see the
    // releases).
    static void InjectFocusLost();
    // `stick` is clamped to length 1; the feed applies its own dead zone.
    static void InjectGamepadStick(Vec2 stick);
    static void InjectGamepadButton(GamepadButton button, bool down);
    // The window gained or lost the focus, or was minimised or restored. Losing it also releases
    // everything held, as InjectFocusLost does.
    static void InjectWindowActive(bool active);
    // Ignores non-positive sizes (a minimised window).
    static void SetScreenSize(int width, int height);
};

}  // namespace engine
