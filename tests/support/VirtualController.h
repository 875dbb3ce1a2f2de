// A game controller that exists only in software (SDL's virtual joystick), for tests: plugging it
// in, moving its left stick, pressing its buttons and unplugging it, as a player would with a real
// pad. The engine's controller feed (engine/input/Gamepads) sees it like any other. Main thread.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace testing_support {

class VirtualController {
public:
    // Plugs the controller in.
    VirtualController();
    // Unplugs it, if still plugged in.
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // x right, y up, each in [-1, 1].
    void SetStick(engine::Vec2 stick);
    void SetButton(engine::GamepadButton button, bool down);
    void Unplug();

private:
    struct Handle;
    Handle* handle_ = nullptr;
    std::string error_;
};

}  // namespace testing_support
