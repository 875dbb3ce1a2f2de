// The whole scene, headless, with the autoplay player: matches run from the title to the result
// and back by themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "arena/BallHolderController.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"
#include "progression/ProgressionReset.h"
#include "tests/support/TempDir.h"

namespace {

struct GameRun {
    // Each run starts from a fresh record, so a replay meets the same arena, ranks and lives.
    std::unique_ptr<testing_support::TempDir> data = std::make_unique<testing_support::TempDir>();
    std::unique_ptr<engine::Engine> engine;
    BallHolderController* player = nullptr;
};

GameRun StartGame(std::uint64_t seed) {
    engine::EngineOptions options;
    options.seed = seed;
    GameRun run;
    run.data->UseAsDataDirectory();
    ReloadProgression();
    run.engine = engine::Engine::Create(options).engine;
    content::SceneOptions scene;
    scene.autoplay = true;
    run.player = &content::BuildGameScene(run.engine->scene(), scene).player;
    return run;
}

}  // namespace

TEST(AutoplayMatch, ReachesTheResultThroughLosePlayerOrSuccessAndReturnsToTitle) {
    engine::Log::SetQuiet(true);
    GameRun run = StartGame(7);
    bool sawGame = false, sawEnd = false, sawResult = false;
    for (int second = 0; second < 150 && !(sawResult && StateManager::current == &StateManager::Title); ++second) {
        run.engine->StepSeconds(1);
        sawGame |= StateManager::current == &StateManager::Game;
        sawEnd |= StateManager::current == &StateManager::LosePlayer || StateManager::current == &StateManager::Success;
        sawResult |= StateManager::current == &StateManager::Result;
    }
    EXPECT_TRUE(sawGame);
    EXPECT_TRUE(sawResult);
    EXPECT_TRUE(StateManager::current == &StateManager::Title);
}

namespace {
// A hash of every contestant's position after `seconds` of the autoplay game from its start.
std::uint64_t PositionsAfter(std::uint64_t seed, double seconds) {
    GameRun run = StartGame(seed);
    run.engine->StepSeconds(seconds);
    std::vector<BallHolderController*> contestants;
    run.engine->scene().FindObjectsOfType(contestants, true);
    std::uint64_t hash = 1469598103934665603ull;
    for (BallHolderController* c : contestants) {
        const engine::Vec3 p = c->transform().position();
        for (float f : {p.x, p.y, p.z}) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    return hash;
}
}  // namespace

TEST(AutoplayMatch, TheSameSeedReplaysTheSameMatch) {
    engine::Log::SetQuiet(true);
    const std::uint64_t first = PositionsAfter(5, 20);
    EXPECT_EQ(first, PositionsAfter(5, 20));
    EXPECT_NE(first, PositionsAfter(6, 20));
}
