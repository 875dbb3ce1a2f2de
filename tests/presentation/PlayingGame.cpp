/*
 * Builds the game scene on a new engine and steps it until a match is on and the player can shoot.
 * Each stage waits on a condition with a time limit, so a flow that gets stuck ends in an error
 * text instead of a hang. If the engine can't be created there is no player or arena either, so
 * callers check ok() first.
 */
#include "tests/presentation/PlayingGame.h"

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "ai/AiServices.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "flow/StateManager.h"

namespace testing_support {

PlayingGame::PlayingGame(std::uint64_t seed, bool quietOpponent, engine::EngineOptions options) {
    engine::Log::SetQuiet(true);
    options.seed = seed;
    auto made = engine::Engine::Create(options);
    if (!made.engine) {
        error_ = made.error;
        return;
    }
    engine_ = std::move(made.engine);
    const content::GameScene game = content::BuildGameScene(engine_->scene(), {});
    player_ = &game.player;
    arena_ = &game.ai.arena;
    RunUntil([] { return StateManager::current == &StateManager::Title; }, 5);
    if (quietOpponent) GameRuleController::Instance()->enemyNum = 1;
    StateManager::current->ShiftTo(StateManager::Matching);
    ok_ = RunUntil([] { return StateManager::current == &StateManager::Game; }, 15);
    if (quietOpponent)
        for (const auto& enemy : GameRuleController::Instance()->ActiveEnemies())
            if (enemy) enemy->gameObject().SetActive(false);
    ok_ = ok_ && RunUntil([this] { return player_->heldBall() && player_->CanShoot(); }, 10);
    if (!ok_) error_ = "the match never reached play with a shootable ball";
}

PlayingGame::~PlayingGame() {
    // The engine is torn down while the log is still quiet.
    engine_.reset();
    engine::Log::SetQuiet(false);
}

bool PlayingGame::RunUntil(const std::function<bool()>& done, double seconds) {
    // Five seconds allow 300 steps, and the condition is asked once more after the last.
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (done()) return true;
        engine_->StepFrames(1);
    }
    return done();
}

}  // namespace testing_support
