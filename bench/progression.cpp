// Progression costs. The record writes of one won match, as the game makes them (the stage set and
// its metadata at Game start and at Success, the user record for the finished game and the
// achievement record its check rewrites, the lifetime figures at Result and again at Back, the won
// match in the user record: nine files, each encrypted, written to a temporary file, fsync'd and
// renamed), against one single encrypted AutoSave write in the same run. And the
// progression work of one frame of play (the snowball ratio and the three snowball achievements
// it feeds, made to publish every frame) against a whole frame of the game in play, with the heap
// allocations of each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "arena/BallHolderController.h"
#include "bench/AllocationCounter.h"
#include "content/scene/GameScene.h"
#include "content/devtools/ScratchDataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/prefs/DataDirectory.h"
#include "flow/StateManager.h"
#include "progression/ProgressionReset.h"
#include "progression/ScoreManager.h"
#include "progression/StageScoreManager.h"
#include "progression/UserDataManager.h"
#include "storage/KeyValueStore.h"

namespace {

// A fresh data directory for the run, removed at exit.
struct ScratchData : content::ScratchDataDirectory {
    ScratchData() { engine::Log::SetQuiet(true); }
};
ScratchData& Scratch() {
    static ScratchData data;
    return data;
}

void SaveLifetimeFigures(KeyValueStore& store, int exp) {
    store.SetMultiKeysScope([&] {
        store.Set("Exp", exp);
        store.Set("Rank", 3);
        store.Set("orderCount", exp / 110);
        store.Set("totalKillCount", exp / 40);
        if (exp == 0) store.Set("ballSizeRate", 2.5f);
    });
}

void BM_RecordWritesOfAWonMatch(benchmark::State& state) {
    Scratch();
    StageScoreManager& stages = StageScoreManager::Default();
    UserDataManager& users = UserDataManager::Instance();
    stages.ForwardGamesTo(&users);
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    int exp = 0;
    for (auto _ : state) {
        stages.StartStage(0);                  // Game starts: the set, then the metadata
        stages.Success(0, 3, 0);               // Success: the set, the metadata, the user record
        SaveLifetimeFigures(store, exp += 140);  // Result
        users.IncrementTotalWinCount();        // Result: the lifetime win count
        SaveLifetimeFigures(store, exp);       // Back
    }
    state.counters["writes/match"] = 9;  // counted with strace (renames of the record files)
}
BENCHMARK(BM_RecordWritesOfAWonMatch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OneEncryptedWrite(benchmark::State& state) {
    Scratch();
    KeyValueStore& store = KeyValueStore::Get("BenchReference");
    store.AutoSave = true;
    int i = 0;
    for (auto _ : state) store.Set("Exp", ++i);
}
BENCHMARK(BM_OneEncryptedWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The shipped game, headless, its player steered by the autoplay bot, stopped in play.
struct GameInPlay {
    std::unique_ptr<engine::Engine> engine;
    ScoreManager* score = nullptr;
    BallHolderController* player = nullptr;

    GameInPlay() {
        Scratch();
        engine = engine::Engine::Create(engine::EngineOptions{}).engine;
        content::SceneOptions options;
        options.autoplay = true;
        player = &content::BuildGameScene(engine->scene(), options).player;
        score = ScoreManager::Instance();
    }
    bool InPlay() const { return StateManager::current == &StateManager::Game && !player->isDead() && player->heldBall(); }
    // Steps until the player holds a ball in play; false when that takes too long.
    bool Reach() {
        for (int i = 0; i < 60 * 600; ++i) {
            if (InPlay()) return true;
            engine->StepFrames(1);
        }
        return false;
    }
};

void BM_ProgressionWorkPerFrame(benchmark::State& state) {
    GameInPlay game;
    if (!game.Reach()) return state.SkipWithError("play never began");
    long long allocations = 0;
    for (auto _ : state) {
        allocations += bench::CountAllocations([&] {
            game.score->RPMaxSnowballSizeRate = 0;  // so the ratio publishes (and is checked) every frame
            game.score->UpdateSnowballRate();
        });
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProgressionWorkPerFrame)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeFrameInPlay(benchmark::State& state) {
    GameInPlay game;
    if (!game.Reach()) return state.SkipWithError("play never began");
    long long allocations = 0;
    for (auto _ : state) {
        if (!game.InPlay()) {  // the match ended: on to the next one's play, untimed
            state.PauseTiming();
            const bool again = game.Reach();
            state.ResumeTiming();
            if (!again) return state.SkipWithError("play never began again");
        }
        allocations += bench::CountAllocations([&] { game.engine->StepFrames(1); });
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeFrameInPlay)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
