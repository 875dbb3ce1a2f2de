/*
 * Alternates a condition check, one app frame and a one millisecond sleep, timed by the steady
 * clock.
 */
#include "tests/support/StepUntil.h"

#include <chrono>
#include <thread>

namespace testing_support {

bool StepUntil(engine::App& app, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition comes before the deadline, so one that already holds returns true without
    // running a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        app.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void StepFor(engine::App& app, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The limit lies a second past `until`, so normally the condition ends the loop.
    StepUntil(app, [until] { return std::chrono::steady_clock::now() > until; }, seconds + 1);
}

}  // namespace testing_support
