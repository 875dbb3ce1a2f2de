// The AI's cost: one opponent's AI for one frame (both families, on the real field during play, with
// heap allocations counted), and whole headless matches with the autoplay player against each family.
#include <benchmark/benchmark.h>

#include <vector>

#include "arena/ISnowBallInput.h"
#include "bench/AllocationCounter.h"
#include "tools/balance/MatchRunner.h"

namespace {

// The value passed to Arg comes back as range(0): 0 picks Steering and anything else StateMachine,
// so Arg(0) and Arg(1) run both families.
AiFamily FamilyOf(const benchmark::State& state) {
    return state.range(0) == 0 ? AiFamily::Steering : AiFamily::StateMachine;
}

void BM_AiPerOpponentFrame(benchmark::State& state) {
    balance::MatchRunner runner(FamilyOf(state), 4, 3);
    runner.ReachPlay();
    runner.engine().StepSeconds(1);
    // Gathered once, before timing. The timed loop only calls Update on these inputs and steps no
    // frame between iterations, so every pass works from the same stretch of play.
    std::vector<ISnowBallInput*> inputs;
    for (const auto& ref : runner.rules().ActiveEnemies())
        if (BallHolderController* enemy = ref.Get()) inputs.push_back(enemy->Input());
    long long allocations = 0;
    for (auto _ : state) {
        allocations += bench::CountAllocations([&] {
            for (ISnowBallInput* input : inputs) input->Update();
        });
    }
    // One update of one input is the unit: 1000 iterations over 3 inputs make 3000
    // opponent-frames, and 6000 allocations would then read as 2 each.
    const double opponentFrames = static_cast<double>(state.iterations()) * static_cast<double>(inputs.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(opponentFrames));
    state.counters["opponents"] = static_cast<double>(inputs.size());
    state.counters["allocs/opponent-frame"] = static_cast<double>(allocations) / opponentFrames;
    state.SetLabel(std::string(AiFamilyName(FamilyOf(state))));
}
BENCHMARK(BM_AiPerOpponentFrame)->Arg(0)->Arg(1);

void BM_WholeMatch(benchmark::State& state) {
    balance::MatchRunner runner(FamilyOf(state), 4, 5);
    double gameSeconds = 0;
    for (auto _ : state) {
        // One runner plays all the iterations, so only the difference in the game clock across a
        // match is added.
        const double before = engine::Time::timeAsDouble();
        benchmark::DoNotOptimize(runner.PlayMatch());
        gameSeconds += engine::Time::timeAsDouble() - before;
    }
    // kIsRate divides the total by the benchmark's measured time: 600 game seconds in 2 s shows as
    // 300.
    state.counters["game s per real s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(AiFamilyName(FamilyOf(state))));
}
BENCHMARK(BM_WholeMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
