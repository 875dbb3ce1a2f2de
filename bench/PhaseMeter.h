// Wall time and heap allocations of a stretch of the frame loop, timed in place by two hooks: one
// first in the phase where the stretch begins, one last in the phase where it ends. Counts only
// while `counting` is set. Include after AllocationCounter.h.
#pragma once

#include <chrono>
#include <limits>

#include "engine/core/App.h"

namespace bench {

struct PhaseMeter {
    bool counting = false;
    long long runs = 0;
    double seconds = 0;
    long long allocations = 0;

    void AttachTo(engine::App& app, engine::Phase begin, engine::Phase end) {
        app.AddHook(begin, [this] { Begin(); }, std::numeric_limits<int>::min());
        app.AddHook(end, [this] { End(); }, std::numeric_limits<int>::max());
    }

private:
    using Clock = std::chrono::steady_clock;
    void Begin() {
        if (!counting) return;
        began_ = true;
        allocationsAtBegin_ = AllocationsNow();
        start_ = Clock::now();
    }
    void End() {
        if (!began_) return;
        began_ = false;
        seconds += std::chrono::duration<double>(Clock::now() - start_).count();
        allocations += AllocationsNow() - allocationsAtBegin_;
        ++runs;
    }
    static long long AllocationsNow() { return bench::allocations.load(std::memory_order_relaxed); }

    bool began_ = false;
    long long allocationsAtBegin_ = 0;
    Clock::time_point start_;
};

}  // namespace bench
