// The desktop's vibrator: a connected game controller's rumble plays each pulse, and a pattern
// (wait, vibrate, wait, vibrate, ... in milliseconds) as its pulses at their offsets, timed on a
// thread of its own. Without a controller nothing happens. Calls come from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/bridge/DeviceServices.h"

namespace engine::bridge {

namespace detail {
class EventThread;
}

class RumbleVibrator final : public Vibrator {
public:
    struct Pulse {
        std::int64_t startMs, lengthMs;
        bool operator==(const Pulse&) const = default;
    };
    // Runs the motor for `lengthMs` (0 stops it); false when there is no controller. Any thread.
    using Motor = std::function<bool(std::int64_t lengthMs)>;
    static constexpr std::int64_t DefaultPulseMs = 200;

    // The rumble of the first game controller SDL finds (opened on first use).
    static Motor ControllerMotor();
    static std::vector<Pulse> PulsesOf(const std::vector<std::int64_t>& pattern);

    explicit RumbleVibrator(Motor motor = ControllerMotor());
    ~RumbleVibrator() override;

    void vibrate(std::int64_t milliseconds) override;
    // A repeating pattern (repeat >= 0) plays once: the game never asks for one.
    void vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
    void vibrate() override { vibrate(DefaultPulseMs); }
    void cancel() override;

private:
    void Play(const std::vector<Pulse>& pulses);

    std::shared_ptr<Motor> motor_;
    std::unique_ptr<detail::EventThread> thread_;
};

}  // namespace engine::bridge
