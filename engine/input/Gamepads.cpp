/*
 * Polls the open controllers once a frame, merges them into one set of held buttons and one stick,
 * and injects only what changed since the previous frame into Input. Feed drives this: it
 * refreshes SDL's state, lets Detect close and open controllers, then compares the merged result
 * with the one kept in the shared State. A controller that vanishes stops contributing, so its
 * held buttons come out as releases. AttachTo has to succeed before anything is fed, and both
 * Shutdown and a later AttachTo retire earlier hooks by moving the attachment number on.
 */
#include "engine/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::Count);

struct Opened {
    SDL_GameController* controller;
    SDL_JoystickID id;
};

struct State {
    bool started = false;
    std::vector<Opened> open;
    std::array<bool, kButtons> held{};
    Vec2 stick{0, 0};
    // Only the hook of the latest AttachTo feeds, as with Input's latch.
    std::uint64_t attachment = 0;
};

State& S() {
    static State state;
    return state;
}

std::optional<SDL_GameControllerButton> SdlButton(GamepadButton b) {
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
        default: return std::nullopt;  // the trigger is an axis
    }
}

// The key a menu reads for a button, if it navigates.
std::optional<Key> MenuKey(GamepadButton b) {
    switch (b) {
        case GamepadButton::DpadUp: return Key::Up;
        case GamepadButton::DpadDown: return Key::Down;
        case GamepadButton::DpadLeft: return Key::Left;
        case GamepadButton::DpadRight: return Key::Right;
        case GamepadButton::South: return Key::Enter;
        case GamepadButton::East: case GamepadButton::Back: case GamepadButton::Start: return Key::Escape;
        default: return std::nullopt;
    }
}

bool Pressed(SDL_GameController* c, GamepadButton b) {
    if (b == GamepadButton::RightTrigger)
        return SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > SDL_JOYSTICK_AXIS_MAX / 2;
    // The dereference relies on SdlButton having an answer for each button but the trigger, which
    // was handled above; a new GamepadButton needs a case there first.
    return SDL_GameControllerGetButton(c, *SdlButton(b)) != 0;
}

float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    // SDL's axes run from -32768 to 32767, so full negative deflection divides to slightly below
    // -1 and is cut back.
    return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / SDL_JOYSTICK_AXIS_MAX);
}

Vec2 Stick(SDL_GameController* c) {
    // SDL's y axis points down; ours up.
    const Vec2 raw{Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY)};
    // A diagonal push can be longer than 1, so the length is capped for scaling while the
    // direction is taken from the raw length. A push of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // The dead zone test also keeps a zero vector from reaching the division.
    const float length = std::min(1.0f, glm::length(raw));
    if (length <= Gamepads::kDeadZone) return {0, 0};
    return raw / glm::length(raw) * ((length - Gamepads::kDeadZone) / (1 - Gamepads::kDeadZone));
}

void Detect() {
    State& s = S();
    for (auto it = s.open.begin(); it != s.open.end();) {
        if (SDL_GameControllerGetAttached(it->controller)) {
            ++it;
            continue;
        }
        Log::Info("controller disconnected");
        SDL_GameControllerClose(it->controller);
        it = s.open.erase(it);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // Device indices shift as controllers come and go, so an open one is recognised by its
        // instance id, which holds for as long as it stays connected. Without this test it would
        // be opened again each frame.
        if (std::any_of(s.open.begin(), s.open.end(), [&](const Opened& o) { return o.id == id; })) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            const char* name = SDL_GameControllerName(c);
            Log::Info(std::string("controller connected: ") + (name ? name : "unnamed"));
            s.open.push_back({c, id});
        }
    }
}

void Feed() {
    State& s = S();
    SDL_GameControllerUpdate();
    Detect();
    std::array<bool, kButtons> held{};
    Vec2 stick{0, 0};
    for (const Opened& o : s.open) {
        for (std::size_t b = 0; b < kButtons; ++b) held[b] = held[b] || Pressed(o.controller, static_cast<GamepadButton>(b));
        const Vec2 st = Stick(o.controller);
        // The strict comparison leaves the earlier opened controller in charge when two sticks are
        // pushed equally far.
        if (glm::length(st) > glm::length(stick)) stick = st;
    }
    for (std::size_t b = 0; b < kButtons; ++b) {
        if (held[b] == s.held[b]) continue;
        const auto button = static_cast<GamepadButton>(b);
        Input::InjectGamepadButton(button, held[b]);
        if (auto key = MenuKey(button)) Input::InjectKey(*key, held[b]);
    }
    if (stick != s.stick) Input::InjectGamepadStick(stick);
    s.held = held;
    s.stick = stick;
}

}  // namespace

void Gamepads::AttachTo(App& app) {
    State& s = S();
    if (!s.started) {
        // The feed reads the controllers' state itself each frame; events would only pile up in
        // SDL's queue when nothing pumps it (headless).
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Info(std::string("no game controllers: ") + SDL_GetError());
            return;
        }
        SDL_GameControllerEventState(SDL_IGNORE);
        SDL_JoystickEventState(SDL_IGNORE);
        s.started = true;
    }
    // Starting from nothing held means a button that is already down now is injected as a press by
    // the first Feed.
    s.held = {};
    s.stick = {0, 0};
    const std::uint64_t token = ++s.attachment;
    app.AddHook(Phase::Input, [token] {
        if (token == S().attachment && S().started) Feed();
    }, -50);
}

void Gamepads::Shutdown() {
    State& s = S();
    // The handles are closed while the subsystem still runs, since quitting it can invalidate
    // them.
    for (const Opened& o : s.open) SDL_GameControllerClose(o.controller);
    s.open.clear();
    if (s.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.started = false;
    // Hooks added so far keep their old token and so stay idle, even after a later AttachTo starts
    // the subsystem again.
    ++s.attachment;
}

int Gamepads::connected() { return static_cast<int>(S().open.size()); }

}  // namespace engine
