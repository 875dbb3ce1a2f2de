/*
 * Turns vibration requests into motor calls: a request becomes a list of pulses, each posted to an
 * event thread that calls the motor when the pulse falls due. New requests add to the queue and do
 * not replace earlier ones; cancel or destruction drops what is left. The jobs share ownership of
 * the motor, and the controller motor locks its own state, because both the event thread and the
 * caller of cancel run it.
 */
#include "engine/bridge/RumbleVibrator.h"

#include <SDL.h>

#include <mutex>

#include "engine/bridge/detail/EventThread.h"
#include "engine/core/Log.h"

namespace engine::bridge {

RumbleVibrator::Motor RumbleVibrator::ControllerMotor() {
    struct Controller {
        std::mutex mutex;
        SDL_GameController* handle = nullptr;
        bool initialised = false;
    };
    auto controller = std::make_shared<Controller>();
    return [controller](std::int64_t lengthMs) {
        std::lock_guard lock(controller->mutex);
        if (!controller->initialised) {
            // Set before the attempt, so a failed start is logged once and not retried on each
            // pulse.
            controller->initialised = true;
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        }
        if (controller->handle && !SDL_GameControllerGetAttached(controller->handle)) {
            SDL_GameControllerClose(controller->handle);
            controller->handle = nullptr;
        }
        for (int i = 0; !controller->handle && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) controller->handle = SDL_GameControllerOpen(i);
        if (!controller->handle) return false;
        const Uint16 strength = lengthMs > 0 ? 0xC000 : 0;
        return SDL_GameControllerRumble(controller->handle, strength, strength, static_cast<Uint32>(lengthMs)) == 0;
    };
}

std::vector<RumbleVibrator::Pulse> RumbleVibrator::PulsesOf(const std::vector<std::int64_t>& pattern) {
    std::vector<Pulse> pulses;
    std::int64_t at = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::int64_t length = std::max<std::int64_t>(0, pattern[i]);
        // Even entries are waits and odd ones pulses: {100, 50, 200, 80} gives the pulses {100,
        // 50} and {350, 80}.
        if (i % 2 == 1 && length > 0) pulses.push_back({at, length});
        at += length;
    }
    return pulses;
}

RumbleVibrator::RumbleVibrator(Motor motor)
    : motor_(std::make_shared<Motor>(std::move(motor))), thread_(std::make_unique<detail::EventThread>()) {}

RumbleVibrator::~RumbleVibrator() { thread_->Stop(); }

void RumbleVibrator::vibrate(std::int64_t milliseconds) { Play({{0, milliseconds}}); }

void RumbleVibrator::vibrate(const std::vector<std::int64_t>& pattern, int /*repeat*/) { Play(PulsesOf(pattern)); }

void RumbleVibrator::Play(const std::vector<Pulse>& pulses) {
    for (const Pulse& p : pulses)
        thread_->Post(static_cast<double>(p.startMs) / 1000.0, [motor = motor_, length = p.lengthMs] { (*motor)(length); });
}

void RumbleVibrator::cancel() {
    // Replacing the thread joins the old one, so a pulse being started there finishes first and
    // the zero below has the last word.
    thread_ = std::make_unique<detail::EventThread>();  // the old one drops its pulses as it stops
    (*motor_)(0);
}

}  // namespace engine::bridge
