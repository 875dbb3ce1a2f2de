// The whole game headless with the autoplay player: full matches (title to title) as game seconds
// per wall second, and the cost and heap allocations of one fixed step while all ten contestants
// are in play.
//
// A fixed step is timed in place, inside the real frame loop, by two hooks that bracket it: one
// first in FixedUpdate and one last in PhysicsEvents. So a step's figure is everything the game
// does per physics step (the scene's FixedUpdate walk with the referee stepping the opponents, the
// Bullet step with its pose sync, and the collision and trigger callbacks), and nothing that runs
// once per frame. Timing `PhysicsWorld::Step()` alone would leave out the game's own share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/PhaseMeter.h"
#include "content/GameScene.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

namespace {

using FixedStepMeter = bench::PhaseMeter;  // FixedUpdate's start to PhysicsEvents' end: one step

// The game as it ships, headless, its player steered by the autoplay bot.
struct Game {
    std::unique_ptr<engine::Engine> engine;
    GameRuleController* rules = nullptr;
    FixedStepMeter meter;

    Game() {
        engine::Log::SetQuiet(true);
        engine = engine::Engine::Create(engine::EngineOptions{}).engine;
        content::SceneOptions options;
        options.autoplay = true;
        content::BuildGameScene(engine->scene(), options);
        rules = GameRuleController::Instance();
        meter.AttachTo(engine->app(), engine::Phase::FixedUpdate, engine::Phase::PhysicsEvents);
    }

    bool In(const StateManager::State& state) const { return StateManager::current == &state; }
    bool AllInPlay() const { return In(StateManager::Game) && rules->nowPlayerCount == rules->PlayerNum(); }

    // Steps frames until `done`; false when that takes more than `maxSeconds` of game time (a stuck flow).
    template <class F>
    bool StepUntil(F&& done, double maxSeconds = 600) {
        const double end = engine::Time::timeAsDouble() + maxSeconds;
        while (!done()) {
            if (engine::Time::timeAsDouble() > end) return false;
            engine->StepFrames(1);
        }
        return true;
    }
    // From wherever the flow is to the next time it enters the title, through one whole match.
    bool PlayToTitle() {
        return StepUntil([this] { return !In(StateManager::Title); }) &&
               StepUntil([this] { return In(StateManager::Title); });
    }
    bool ReachFullPlay() {
        return StepUntil([this] { return AllInPlay(); });
    }
};

void BM_WholeMatches(benchmark::State& state) {
    Game game;
    // The first match fills the pools.
    if (!game.PlayToTitle()) return state.SkipWithError("the flow never came back to the title");
    game.meter.counting = true;
    double gameSeconds = 0;
    for (auto _ : state) {
        const double before = engine::Time::timeAsDouble();
        if (!game.PlayToTitle()) return state.SkipWithError("a match never came back to the title");
        gameSeconds += engine::Time::timeAsDouble() - before;
    }
    const FixedStepMeter& meter = game.meter;
    state.counters["game s per wall s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game s/match"] = gameSeconds / static_cast<double>(state.iterations());
    // Over every state of the flow, not only play.
    state.counters["allocs/step"] = static_cast<double>(meter.allocations) / static_cast<double>(meter.runs);
}
BENCHMARK(BM_WholeMatches)->Iterations(10)->Unit(benchmark::kMillisecond);

// One iteration is one fixed step with ten contestants in play; when one falls out the flow plays
// on (untimed) to the next match's play.
void BM_FixedStepTenContestants(benchmark::State& state) {
    Game game;
    if (!game.PlayToTitle()) return state.SkipWithError("the flow never came back to the title");
    for (auto _ : state) {
        if (!game.ReachFullPlay()) return state.SkipWithError("play with every contestant never began");
        const FixedStepMeter before = game.meter;
        game.meter.counting = true;
        while (game.meter.runs == before.runs) game.engine->StepFrames(1);
        game.meter.counting = false;
        state.SetIterationTime((game.meter.seconds - before.seconds) /
                               static_cast<double>(game.meter.runs - before.runs));
    }
    const FixedStepMeter& meter = game.meter;
    state.counters["steps"] = static_cast<double>(meter.runs);
    state.counters["allocs/step"] = static_cast<double>(meter.allocations) / static_cast<double>(meter.runs);
}
BENCHMARK(BM_FixedStepTenContestants)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
