// The whole game headless with the autoplay player, measured against the targets it is held to:
// whole matches (title to title) as game seconds per wall second, in the unattended mode and, as
// the reference in the same run, with every frame built and counted; one fixed step with all ten
// contestants in play; one whole 60 Hz frame of full play (logic, physics and AI, nothing drawn)
// and its heap allocations; the draw calls and distinct materials of a match frame; and the object
// registry's size over many matches. Each row reports `vs_target` (the figure over its target, so
// below 1 is met for costs and above 1 is met for rates) or its reference ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <vector>

#include "bench/AllocationCounter.h"
#include "arena/SnowBall.h"
#include "bench/GameRun.h"
#include "engine/core/AllocationProbe.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Object.h"

namespace {

using bench::Game;

constexpr double kTargetGameSecondsPerWallSecond = 300;
constexpr double kTargetStepMicroseconds = 50;
constexpr double kTargetFrameMicroseconds = 100;
constexpr double kTargetDrawCalls = 60;

// Game seconds per wall second over `matches` whole matches, after one that fills the pools.
double MatchRate(Game& game, int matches, double& gameSeconds) {
    if (!game.PlayToTitle()) return -1;
    double wall = 0;
    gameSeconds = 0;
    for (int i = 0; i < matches; ++i) {
        const double before = engine::Time::timeAsDouble();
        bool ok = true;
        wall += bench::SecondsOf([&] { ok = game.PlayToTitle(); });
        if (!ok) return -1;
        gameSeconds += engine::Time::timeAsDouble() - before;
    }
    return gameSeconds / wall;
}

void BM_WholeMatches(benchmark::State& state) {
    double simulated = 0, presented = 0, gameSeconds = 0, presentedSeconds = 0;
    for (auto _ : state) {
        Game unattended(true, 7);
        simulated = MatchRate(unattended, 5, gameSeconds);
        unattended.engine.reset();
        Game counted(false, 7);
        presented = MatchRate(counted, 5, presentedSeconds);
    }
    if (simulated < 0 || presented < 0) return state.SkipWithError("a match never came back to the title");
    state.counters["game s per wall s"] = simulated;
    state.counters["vs_target"] = simulated / kTargetGameSecondsPerWallSecond;
    state.counters["drawn: game s per wall s"] = presented;
    state.counters["vs_drawn"] = simulated / presented;
    state.counters["game s/match"] = gameSeconds / 5;
}
BENCHMARK(BM_WholeMatches)->Iterations(1)->Unit(benchmark::kSecond);

// Shot balls still flying (held ones excluded), counted untimed after a step.
int ShotBallsInFlight(engine::Scene& scene, std::vector<SnowBall*>& scratch) {
    scratch.clear();
    scene.FindObjectsOfType(scratch);
    return static_cast<int>(std::count_if(scratch.begin(), scratch.end(), [](const SnowBall* b) {
        return !b->HolderAnchor && engine::SqrMagnitude(b->AccelDirection) > 0;
    }));
}

// One iteration is one fixed step with ten contestants in play; when one falls out the flow plays
// on (untimed) to the next match's play. Also counts the shot balls in flight after each step.
void BM_FixedStepTenContestants(benchmark::State& state) {
    Game game(true);
    if (!game.PlayToTitle()) return state.SkipWithError("the flow never came back to the title");
    std::vector<SnowBall*> balls;
    long long inFlight = 0;
    int mostInFlight = 0;
    for (auto _ : state) {
        if (!game.ReachFullPlay()) return state.SkipWithError("play with every contestant never began");
        const bench::FixedStepMeter before = game.meter;
        game.meter.counting = true;
        while (game.meter.steps == before.steps) game.engine->StepFrames(1);
        game.meter.counting = false;
        state.SetIterationTime((game.meter.seconds - before.seconds) / static_cast<double>(game.meter.steps - before.steps));
        const int flying = ShotBallsInFlight(game.engine->scene(), balls);
        inFlight += flying;
        mostInFlight = std::max(mostInFlight, flying);
    }
    const bench::FixedStepMeter& meter = game.meter;
    state.counters["shot balls in flight"] = static_cast<double>(inFlight) / static_cast<double>(state.iterations());
    state.counters["most in flight"] = mostInFlight;
    state.counters["vs_target"] = meter.seconds / static_cast<double>(meter.steps) * 1e6 / kTargetStepMicroseconds;
    state.counters["allocs/step"] = static_cast<double>(meter.allocations) / static_cast<double>(meter.steps);
    state.counters["steps without any"] = static_cast<double>(meter.stepsWithoutAllocations) / static_cast<double>(meter.steps);
    state.counters["worst step allocs"] = static_cast<double>(meter.mostAllocationsInAStep);
}
BENCHMARK(BM_FixedStepTenContestants)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One whole frame of full play in the unattended mode: input, the fixed steps due, the walks,
// sequences and UI routing; and the heap allocations of such a steady frame.
void BM_FrameInFullPlay(benchmark::State& state) {
    Game game(true);
    if (!game.PlayToTitle()) return state.SkipWithError("the flow never came back to the title");
    double seconds = 0;
    long long allocations = 0, frames = 0, clean = 0, worst = 0;
    for (auto _ : state) {
        if (!game.ReachFullPlay()) return state.SkipWithError("play with every contestant never began");
        const long long before = bench::Allocations();
        double s = 0;
        {
            engine::allocation::AllocationProbe::Scope probe;
            s = bench::SecondsOf([&] { game.engine->StepFrames(1); });
        }
        const long long made = bench::Allocations() - before;
        allocations += made;
        clean += made == 0 ? 1 : 0;
        worst = std::max(worst, made);
        seconds += s;
        ++frames;
        state.SetIterationTime(s);
    }
    state.counters["vs_target"] = seconds / static_cast<double>(frames) * 1e6 / kTargetFrameMicroseconds;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Allocations come with events (a contestant joins, a part breaks), not with frames as such.
    state.counters["frames without any"] = static_cast<double>(clean) / static_cast<double>(frames);
    state.counters["worst frame allocs"] = static_cast<double>(worst);
}
BENCHMARK(BM_FrameInFullPlay)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a match frame asks of the renderer, on the counting headless backend: draw calls (median and
// most), distinct materials, triangles and state changes, over frames of full play.
void BM_MatchFrameDraws(benchmark::State& state) {
    Game game(false);
    if (!game.PlayToTitle()) return state.SkipWithError("the flow never came back to the title");
    std::vector<int> draws, materials;
    double triangles = 0, stateChanges = 0;
    for (auto _ : state) {
        if (!game.ReachFullPlay()) return state.SkipWithError("play with every contestant never began");
        game.engine->StepFrames(1);
        const engine::Graphics& g = game.engine->graphics();
        draws.push_back(g.lastFrame().drawCalls);
        std::set<const engine::Material*> distinct;
        for (const engine::DrawItem& item : g.lastFrameData().items) distinct.insert(item.material);
        materials.push_back(static_cast<int>(distinct.size()));
        triangles += static_cast<double>(g.lastFrame().triangles);
        stateChanges += g.lastFrame().stateChanges;
    }
    const auto median = [](std::vector<int> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return static_cast<double>(v[v.size() / 2]);
    };
    const double n = static_cast<double>(draws.size());
    state.counters["draws median"] = median(draws);
    state.counters["draws most"] = *std::max_element(draws.begin(), draws.end());
    state.counters["vs_target"] = median(draws) / kTargetDrawCalls;
    state.counters["materials median"] = median(materials);
    state.counters["triangles"] = triangles / n;
    state.counters["state changes"] = stateChanges / n;
}
BENCHMARK(BM_MatchFrameDraws)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The object registry over ten matches in one process: its slots after the second match against
// after the tenth (1 = flat), and the objects alive at the end.
void BM_RegistryOverMatches(benchmark::State& state) {
    double afterSecond = 0, afterTenth = 0;
    for (auto _ : state) {
        Game game(true, 3);
        for (int match = 1; match <= 10; ++match) {
            if (!game.PlayToTitle()) return state.SkipWithError("a match never came back to the title");
            if (match == 2) afterSecond = static_cast<double>(engine::Object::slotCount());
        }
        afterTenth = static_cast<double>(engine::Object::slotCount());
        state.counters["live objects"] = static_cast<double>(engine::Object::liveCount());
    }
    state.counters["slots after match 2"] = afterSecond;
    state.counters["slots after match 10"] = afterTenth;
    state.counters["growth ratio"] = afterTenth / afterSecond;
}
BENCHMARK(BM_RegistryOverMatches)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
