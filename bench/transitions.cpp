// Screen changes in the whole game headless, every frame built as a window would: one pass of the
// autoplay player from the title through matching, the match and the result back to the title.
// For each screen it enters, the worst of the frames in which it opens (the changing frame and the
// four after it): that frame's wall time against the 60 Hz frame budget (`vs_budget`) and its heap
// allocations, with their target (`allocs_vs_target`, at most a few hundred). The first pass of a
// process meets every pool, glyph and record for the first time; the second is the steady one.
// ALLOCATION_PROBE=1 prints where the openings' allocations come from (from the shift on, in the
// changing frame, and the four frames after).
#include <benchmark/benchmark.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/AllocationProbe.h"
#include "bench/GameRun.h"

namespace {

using S = StateManager;

constexpr double kFrameBudgetMicros = 1e6 / 60;
constexpr double kTargetAllocations = 300;
constexpr int kOpeningFrames = 5;

// Wall time and allocations of each whole frame (from the start of Input to the end of Flush).
struct FrameMeter {
    double micros = 0;
    long long allocations = 0;

    void AttachTo(engine::App& app) {
        app.AddHook(engine::Phase::Input, [this] {
            start_ = bench::Clock::now();
            atStart_ = bench::Allocations();
        }, std::numeric_limits<int>::min());
        app.AddHook(engine::Phase::Flush, [this] {
            micros = std::chrono::duration<double, std::micro>(bench::Clock::now() - start_).count();
            allocations = bench::Allocations() - atStart_;
        }, std::numeric_limits<int>::max());
    }

private:
    bench::Clock::time_point start_;
    long long atStart_ = 0;
};

struct Opening {
    const char* name;
    const S::State* state;
    double worstMicros = 0;
    long long worstAllocations = 0;
};

// range(0): passes played before the measured one.
void BM_ScreenChanges(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::Game game(/*simulation=*/false);
        FrameMeter frame;
        frame.AttachTo(game.engine->app());
        if (!game.StepUntil([&] { return game.In(S::Title); })) state.SkipWithError("the title never opened");
        for (int i = 0; i < state.range(0); ++i)
            if (!game.PlayToTitle()) state.SkipWithError("a warm-up pass got stuck");
        state.ResumeTiming();
        std::array<Opening, 4> openings{{{"matching", &S::Matching}, {"match", &S::Game}, {"result", &S::Result}, {"title", &S::Title}}};
        const S::State* was = S::current;
        Opening* opening = nullptr;
        int left = 0;
        // A shift ends the old state before anything starts the new one: the probe starts there.
        std::optional<engine::allocation::AllocationProbe::Scope> probe;
        std::vector<engine::Subscription> shifts;
        for (S::State* s : {&S::Title, &S::Matching, &S::CountDown, &S::Game, &S::LosePlayer, &S::Success, &S::Result})
            shifts.push_back(s->OnEnd().Subscribe([&probe] {
                if (!probe) probe.emplace();
            }));
        const double end = engine::Time::timeAsDouble() + 600;
        bool leftTitle = false;
        while (engine::Time::timeAsDouble() < end) {
            game.engine->StepFrames(1);
            if (S::current != was) {
                was = S::current;
                left = kOpeningFrames;
                opening = nullptr;
                for (Opening& o : openings)
                    if (o.state == S::current) opening = &o;
            }
            if (opening && left > 0) {
                --left;
                opening->worstMicros = std::max(opening->worstMicros, frame.micros);
                opening->worstAllocations = std::max(opening->worstAllocations, frame.allocations);
            }
            if (!opening || left == 0) probe.reset();
            leftTitle |= !game.In(S::Title);
            if (leftTitle && game.In(S::Title) && left == 0) break;
        }
        if (!leftTitle || !game.In(S::Title)) state.SkipWithError("the pass did not come back to the title");
        double worstMicros = 0;
        long long worstAllocations = 0;
        for (const Opening& o : openings) {
            state.counters[std::string(o.name) + " us"] = o.worstMicros;
            state.counters[std::string(o.name) + " allocs"] = static_cast<double>(o.worstAllocations);
            worstMicros = std::max(worstMicros, o.worstMicros);
            worstAllocations = std::max(worstAllocations, o.worstAllocations);
        }
        state.counters["vs_budget"] = worstMicros / kFrameBudgetMicros;
        state.counters["allocs_vs_target"] = static_cast<double>(worstAllocations) / kTargetAllocations;
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenChanges)->Arg(0)->Arg(1)->ArgName("warm passes")->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
