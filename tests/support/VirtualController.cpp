/*
 * Drives a virtual SDL joystick through a heap-allocated Handle. The constructor starts SDL's
 * joystick subsystem, attaches the device and opens it; SetStick and SetButton then write axis and
 * button state to it. Unplug reverses those steps and nulls handle_, after which the setters and a
 * further Unplug do nothing. A failed construction ends in that same state, with the reason in
 * error_.
 */
#include "tests/support/VirtualController.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace testing_support {

// The index is the one SDL gave at attach time, and is used for detaching only when the joystick
// could not be opened.
struct VirtualController::Handle {
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

namespace {
// Clamping first keeps the result within Sint16: 0.5 becomes 16384, and -1 or anything below it
// becomes -32767.
Sint16 AxisValue(float v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * SDL_JOYSTICK_AXIS_MAX)); }

// SDL's virtual game controller lays its buttons and axes out in SDL's own controller order. Written
// out here rather than taken from the engine's feed, so that a wrong mapping there shows in tests.
int ButtonIndex(engine::GamepadButton b) {
    using engine::GamepadButton;
    switch (b) {
        case GamepadButton::South: return SDL_CONTROLLER_BUTTON_A;
        case GamepadButton::East: return SDL_CONTROLLER_BUTTON_B;
        case GamepadButton::West: return SDL_CONTROLLER_BUTTON_X;
        case GamepadButton::North: return SDL_CONTROLLER_BUTTON_Y;
        case GamepadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case GamepadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case GamepadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case GamepadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case GamepadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case GamepadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case GamepadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case GamepadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        // A button without an entry here gives -1, which SetButton ignores.
        default: return -1;
    }
}
}  // namespace

VirtualController::VirtualController() {
    // On failure handle_ stays null, so Unplug won't quit a subsystem that never started.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        error_ = SDL_GetError();
        return;
    }
    handle_ = new Handle;
    handle_->index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
    if (handle_->index < 0 || !(handle_->joystick = SDL_JoystickOpen(handle_->index))) {
        // The message is copied before Unplug, whose own SDL calls could replace it.
        error_ = SDL_GetError();
        Unplug();
    }
}

VirtualController::~VirtualController() { Unplug(); }

void VirtualController::SetStick(engine::Vec2 stick) {
    if (!handle_) return;
    // SDL's y axis points down.
    SDL_JoystickSetVirtualAxis(handle_->joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(stick.x));
    SDL_JoystickSetVirtualAxis(handle_->joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-stick.y));
}

void VirtualController::SetButton(engine::GamepadButton button, bool down) {
    if (!handle_) return;
    // SDL treats triggers as axes, so this one has no button index and moves between 0 and full
    // travel.
    if (button == engine::GamepadButton::RightTrigger) {
        SDL_JoystickSetVirtualAxis(handle_->joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? SDL_JOYSTICK_AXIS_MAX : 0);
        return;
    }
    if (const int index = ButtonIndex(button); index >= 0)
        SDL_JoystickSetVirtualButton(handle_->joystick, index, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualController::Unplug() {
    if (!handle_) return;
    if (handle_->joystick) {
        // The instance ID must be read while the joystick is open. Device indices can shift as
        // other controllers come and go, so the loop finds the current index by this ID.
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle_->joystick);
        SDL_JoystickClose(handle_->joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    } else if (handle_->index >= 0) {
        SDL_JoystickDetachVirtual(handle_->index);
    }
    delete handle_;
    handle_ = nullptr;
    // Balances the constructor's SDL_InitSubSystem; SDL counts these calls, so other users of the
    // subsystem keep it.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace testing_support
