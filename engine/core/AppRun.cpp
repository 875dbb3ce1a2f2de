// The real-time loop of a desktop process: frames paced by the display, or by sleeping until the
// target frame rate's next frame.
#include <chrono>
#include <thread>

#include "engine/core/App.h"

namespace engine {

void App::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        StepFrame(dt);
        if (!pacedByDisplay_ && settings_.targetFrameRate > 0) {
            auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(1.0 / settings_.targetFrameRate));
            std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace engine
