// The figures of the running engine, frame by frame: wall time of each phase of the frame (the
// fixed-step phases summed over the frame's steps), draw calls, triangles and state changes of the
// frame drawn, heap allocations in the frame (when the program counts them), physics objects and
// touching pairs, and the object registry. Kept for the last few hundred frames without allocating;
// Report() gives medians of them, the p50 and p99 of the frame time over the whole run (from a
// histogram of 4 % steps), the worst frame with the phase that took most of it, and the mean and
// most heap allocations of a frame over the run; Line() is a short summary for an on-screen
// overlay. Main thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"

namespace engine {

class Engine;

class StatsMeter {
public:
    // `allocations`, when given, reads the program's allocation counter.
    StatsMeter(Engine& engine, std::function<long long()> allocations = {});

    std::string Report() const;
    std::string Line() const;
    long long frames() const { return frames_; }
    // Shows Line() in the window's top-left corner, refreshed twice a second.
    void ShowOverlay();

private:
    static constexpr int kPhases = static_cast<int>(Phase::Count);
    static constexpr int kKept = 600;
    // Frame-time histogram: bucket i holds frames up to kBucketBase^(i+1) microseconds.
    static constexpr int kBuckets = 320;
    static constexpr double kBucketBase = 1.04;
    // A frame making more heap allocations than this is counted as a hitch.
    static constexpr long long kHitchAllocations = 500;
    using Clock = std::chrono::steady_clock;

    struct Frame {
        std::array<float, kPhases> phaseMicros{};
        float totalMicros = 0;
        int draws = 0;
        int stateChanges = 0;
        std::int64_t triangles = 0;
        long long allocations = 0;
    };

    void BeginFrame();
    void EndFrame();
    double Median(const std::function<double(const Frame&)>& of) const;
    // The frame time below which `share` of all frames fell (a bucket's upper edge).
    double Percentile(double share) const;

    Engine& engine_;
    class Text* overlay_ = nullptr;
    mutable std::vector<double> scratch_;
    std::function<long long()> allocations_;
    std::array<Frame, kKept> kept_{};
    Frame current_{};
    long long frames_ = 0;
    long long allocationsAtBegin_ = 0;
    std::array<long long, kBuckets> histogram_{};
    Frame worst_{};
    long long worstIndex_ = -1;
    double worstGameTime_ = 0;
    long long allocationsInRun_ = 0;
    long long mostAllocations_ = -1;
    long long mostAllocationsIndex_ = -1;
    // The first frame builds the scene; the frames after it are the run's own.
    long long mostAfterFirst_ = -1;
    long long mostAfterFirstIndex_ = -1;
    // Frames after the first over kHitchAllocations; the first few are listed.
    long long framesOverHitch_ = 0;
    struct Hitch {
        long long frame = 0;
        double gameTime = 0;
        long long allocations = 0;
    };
    std::array<Hitch, 16> hitches_{};
    Clock::time_point frameStart_;
    std::array<Clock::time_point, kPhases> phaseStart_{};
};

}  // namespace engine
