// A frame of full play with ten contestants against one with forty (the player and 9 or 39
// opponents), in the drawn headless game, so the name labels are placed and decluttered and the
// frame is built as a window would: what grows with the square of the crowd shows in the ratio.
// One scene lives at a time, so the two games run one after the other, each the same frames from
// its first moment of full play; each steps in a function of its own (StepFramesOfTen,
// StepFramesOfForty), so `scripts/instructions_in` counts their instructions apart, whatever the
// machine's load. Reports each frame's time, the ratio of forty to ten and that ratio over its
// target of 4.5.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/GameRun.h"

namespace {

constexpr double kTargetRatio = 4.5;

[[gnu::noinline]] void StepFramesOfTen(bench::Game& game) { game.engine->StepFrames(1); }
[[gnu::noinline]] void StepFramesOfForty(bench::Game& game) { game.engine->StepFrames(1); }

constexpr int kFrames = 300;

// Wall seconds of kFrames frames of full play with `contestants`, stepped by `step`; < 0 when play
// never began.
double SecondsOfFrames(int contestants, void (*step)(bench::Game&)) {
    bench::Game game(false, 3);
    game.rules->enemyNum = contestants - 1;
    if (!game.ReachFullPlay()) return -1;
    double seconds = 0;
    for (int i = 0; i < kFrames; ++i) seconds += bench::SecondsOf([&] { step(game); });
    return seconds;
}

void BM_FortyContestantsAgainstTen(benchmark::State& state) {
    double ten = 0, forty = 0;
    for (auto _ : state) {
        ten = SecondsOfFrames(10, StepFramesOfTen);
        forty = SecondsOfFrames(40, StepFramesOfForty);
        if (ten < 0 || forty < 0) return state.SkipWithError("play with every contestant never began");
    }
    state.counters["ten_us"] = ten / kFrames * 1e6;
    state.counters["forty_us"] = forty / kFrames * 1e6;
    state.counters["forty/ten"] = forty / ten;
    state.counters["vs_target"] = forty / ten / kTargetRatio;
}
BENCHMARK(BM_FortyContestantsAgainstTen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
