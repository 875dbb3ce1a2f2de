/*
 * Runs frames against two clocks, real and game time; StepFor reuses StepUntil with a clock check
 * as its condition.
 */
#include "tests/support/StepUntil.h"

#include <chrono>
#include <thread>

#include "engine/core/Time.h"

namespace testing_support {

bool StepUntil(engine::App& app, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const double gameDeadline = engine::Time::unscaledTime() + seconds;
    // Tested before stepping, so a condition that already holds runs no frame.
    while (!done()) {
        // Both budgets must be spent: a busy machine slows the frames, never the game's clock.
        if (std::chrono::steady_clock::now() > deadline && engine::Time::unscaledTime() > gameDeadline) return false;
        app.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void StepFor(engine::App& app, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The extra second lets the condition end the loop before the time-out: 2 seconds get a budget
    // of 3.
    StepUntil(app, [until] { return std::chrono::steady_clock::now() > until; }, seconds + 1);
}

}  // namespace testing_support
