/*
 * Merges keys and stick into one wanted direction each frame and writes it to the steering source
 * found in Awake. `steering_` notes that the last direction came from here, so letting go writes
 * zero once and an idle keyboard leaves a swipe alone.
 */
#include "arena/input/DesktopSteering.h"

#include "engine/host/Pause.h"
#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::Key;

// Opposite keys cancel: Left and D held together give 1 - 1 = 0.
float Axis(Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
    const bool minus = Input::GetKey(negative) || Input::GetKey(negativeAlt);
    const bool plus = Input::GetKey(positive) || Input::GetKey(positiveAlt);
    return static_cast<float>(plus) - static_cast<float>(minus);
}

}  // namespace

void DesktopSteering::Awake() { input = GetComponent<ISnowBallInput>(); }

void DesktopSteering::Update() {
    ISnowBallInput* target = input.Get();
    // `steering_` survives a pause, so keys let go meanwhile still zero the direction on the first
    // frame after it.
    if (!target || engine::Pause::paused()) return;
    engine::Vec3 wanted{0, 0, 0};
    if (!Input::textInputActive())
        wanted = {Axis(Key::Left, Key::A, Key::Right, Key::D), 0, Axis(Key::Down, Key::S, Key::Up, Key::W)};
    // Also reached when held keys cancel out or text is being typed, so the stick still steers
    // then.
    if (wanted == engine::vec3::zero) {
        // Stick up is world +z, as screen up is for the swipe.
        const engine::Vec2 stick = Input::gamepadStick();
        wanted = {stick.x, 0, stick.y};
    }
    if (wanted != engine::vec3::zero) {
        target->SetDirection(wanted);
        steering_ = true;
    } else if (steering_) {
        target->SetDirection(engine::vec3::zero);
        steering_ = false;
    }
}

bool DesktopSteering::ShootReleased() {
    if (engine::Pause::paused()) return false;
    return (Input::GetKeyUp(Key::Space) && !Input::textInputActive()) ||
           Input::GetGamepadButtonUp(GamepadButton::West) || Input::GetGamepadButtonUp(GamepadButton::RightShoulder) ||
           Input::GetGamepadButtonUp(GamepadButton::RightTrigger);
}
