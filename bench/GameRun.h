// The whole game headless with the autoplay player, for the benchmarks: built as it ships, stepped
// frame by frame, with a meter that brackets each fixed step (first in FixedUpdate, last in
// PhysicsEvents) so a step's figure is everything the game does per physics step. Each game keeps
// its records in a scratch data directory of its own, so one run never changes the next run's
// matches. Include after bench/AllocationCounter.h.
#pragma once

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "ai/AiServices.h"
#include "arena/ArenaServices.h"
#include "arena/GameRuleController.h"
#include "content/scene/GameScene.h"
#include "content/devtools/ScratchDataDirectory.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "flow/StateManager.h"

namespace bench {

using Clock = std::chrono::steady_clock;

template <class F>
double SecondsOf(F&& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall time and allocations of the fixed steps run while `counting` is set (or, attached to other
// phases, of that stretch of every frame: `steps` then counts the stretches).
struct FixedStepMeter {
    bool counting = false;
    long long steps = 0;
    double seconds = 0;
    long long allocations = 0;
    long long stepsWithoutAllocations = 0;
    long long mostAllocationsInAStep = 0;

    void AttachTo(engine::App& app, engine::Phase begin = engine::Phase::FixedUpdate,
                  engine::Phase end = engine::Phase::PhysicsEvents) {
        app.AddHook(begin, [this] { Begin(); }, std::numeric_limits<int>::min());
        app.AddHook(end, [this] { End(); }, std::numeric_limits<int>::max());
    }

private:
    void Begin() {
        if (!counting) return;
        began_ = true;
        allocationsAtBegin_ = allocations_now();
        start_ = Clock::now();
    }
    void End() {
        if (!began_) return;
        began_ = false;
        seconds += std::chrono::duration<double>(Clock::now() - start_).count();
        const long long made = allocations_now() - allocationsAtBegin_;
        allocations += made;
        stepsWithoutAllocations += made == 0 ? 1 : 0;
        mostAllocationsInAStep = std::max(mostAllocationsInAStep, made);
        ++steps;
    }
    static long long allocations_now() { return bench::Allocations(); }

    bool began_ = false;
    long long allocationsAtBegin_ = 0;
    Clock::time_point start_;
};

struct Game {
    content::ScratchDataDirectory data;  // made before the engine, removed after it
    std::unique_ptr<engine::Engine> engine;
    GameRuleController* rules = nullptr;
    FixedStepMeter meter;

    // `simulation`: the unattended mode (nothing drawn); otherwise the counting headless backend
    // builds and counts every frame as a window would.
    explicit Game(bool simulation, std::uint64_t seed = 1) : engine(engine::Engine::CreateUnattended(seed, simulation)) {
        content::SceneOptions scene;
        scene.autoplay = true;
        rules = &content::BuildGameScene(engine->scene(), scene).ai.arena.rules;
        meter.AttachTo(engine->app());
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
        return StepUntil([this] { return !In(StateManager::Title); }) && StepUntil([this] { return In(StateManager::Title); });
    }
    bool ReachFullPlay() {
        return StepUntil([this] { return AllInPlay(); });
    }
};

}  // namespace bench
