// The whole scene, headless, with the autoplay player: matches run from the title to the result
// and back by themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arena/BallHolderController.h"
#include "content/scene/GameScene.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "tests/support/LoopbackHttpServer.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"
#include "content/scene/StoredRecords.h"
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
    content::ReloadProgression();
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
// A hash of every contestant's position now.
std::uint64_t PositionHash(engine::Engine& engine) {
    std::vector<BallHolderController*> contestants;
    engine.scene().FindObjectsOfType(contestants, true);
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

// A hash of every contestant's position after `seconds` of the autoplay game from its start.
std::uint64_t PositionsAfter(std::uint64_t seed, double seconds) {
    GameRun run = StartGame(seed);
    run.engine->StepSeconds(seconds);
    return PositionHash(*run.engine);
}
}  // namespace

TEST(AutoplayMatch, TheSameSeedReplaysTheSameMatch) {
    engine::Log::SetQuiet(true);
    const std::uint64_t first = PositionsAfter(5, 20);
    EXPECT_EQ(first, PositionsAfter(5, 20));
    EXPECT_NE(first, PositionsAfter(6, 20));
}

// A seeded headless run of the game binary is offline by choice and says so: a configuration
// server that answers (with the sample document, whose variants change the rules) makes no
// difference to the match, and is never asked. Each run is its own process with its own data.
TEST(AutoplayMatch, ASeededHeadlessRunIsTheSameWhetherOrNotAServerAnswers) {
    std::ifstream file("resources/SampleConfig/config.json");
    const std::string document((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(document.empty());
    const auto run = [&](bool serve) {
        testing_support::LoopbackHttpServer server;
        if (serve) server.SetDefault(testing_support::ScriptedResponse::Ok(document));
        const std::string url = serve ? server.Url("/config.json?v={0}&t={1}") : testing_support::LoopbackHttpServer::RefusedUrl();
        // A folder of its own: a fixed name under /tmp is shared with any other copy of this test
        // running at the same time (another build of the tree), whose log it would read.
        const testing_support::TempDir temp;
        const std::filesystem::path& dir = temp.path();
        const std::string command = std::string(SNOWBALL_BINARY) + " --headless --autoplay --seed 5 --seconds 90 --verbose --data-dir '" +
                                    (dir / "data").string() + "' --log-file '" + (dir / "file.log").string() +
                                    "' --config-url '" + url + "' > '" + (dir / "log").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(server.RequestCount(), 0);
        // The log less the attempted addresses, which carry the time of the attempt, and the
        // interstitial condition's time since the last advert (wall-clock milliseconds).
        std::ifstream log(dir / "log");
        std::string lines, line;
        while (std::getline(log, line))
            if (line.rfind("config url:", 0) != 0 && line.rfind("key=lastShowElapsed", 0) != 0) lines += line + "\n";
        return lines;
    };
    const std::string served = run(true);
    EXPECT_NE(served.find("offline by choice"), std::string::npos);
    EXPECT_NE(served.find("state: Game"), std::string::npos);
    EXPECT_EQ(served, run(false));
}
