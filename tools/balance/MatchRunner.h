// Whole matches of the game scene, headless, with the autoplay player against opponents of one AI
// family at one difficulty level, and the figures of each match. Used by the balancing tool and the
// AI benchmark. One runner at a time (it owns the engine); main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ai/AiFamily.h"
#include "ai/DebugUI.h"
#include "arena/BallHolderController.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/WeakRef.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

namespace balance {

struct MatchFigures {
    bool finished = false;  // reached the result within the time limit
    bool playerWon = false;
    int place = 0;          // the player's finishing place, 1 = winner
    double seconds = 0;     // from the start of play until the player is out or has won
    int kills = 0;          // knock-outs with a credited hitter
    int opponentFalls = 0;  // opponents out
    int unhitFalls = 0;     // opponents out without anyone having hit them
};

class MatchRunner {
public:
    MatchRunner(AiFamily family, int level, std::uint64_t seed) {
        engine_ = engine::Engine::CreateUnattended(seed);
        content::SceneOptions scene;
        scene.autoplay = true;
        player_ = content::BuildGameScene(engine_->scene(), scene).player;
        rules_ = GameRuleController::Instance();
        rules_->EnemyTemplate = WithAiFamily(rules_->EnemyTemplate, family);
        if (DebugUI* panel = DebugUI::Instance())
            while (panel->AiDifficulty() != level) panel->ChangeAIDifficulty();

        subscriptions_ += StateManager::Game.OnStart().Subscribe([this] {
            playStart_ = engine::Time::timeAsDouble();
            playing_ = true;
        });
        subscriptions_ += StateManager::Result.OnStart().Subscribe([this] { current_.finished = true; });
        subscriptions_ += rules_->OnDeadPlayer.Subscribe([this](BallHolderController* victim) { Count(victim); });
        subscriptions_ += rules_->OnWonPlayer.Subscribe([this](BallHolderController* winner) {
            if (winner == player_ && playing_) EndForPlayer(true);
        });
    }
    ~MatchRunner() {
        subscriptions_.Clear();
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    GameRuleController& rules() { return *rules_; }

    // Steps until the next match reaches its result, at most `maxSeconds` of game time.
    MatchFigures PlayMatch(double maxSeconds = 300) {
        current_ = {};
        playing_ = false;
        const double end = engine::Time::timeAsDouble() + maxSeconds;
        while (!current_.finished && engine::Time::timeAsDouble() < end) engine_->StepFrames(1);
        return current_;
    }

    // Steps until play has begun.
    void ReachPlay(double maxSeconds = 30) {
        const double end = engine::Time::timeAsDouble() + maxSeconds;
        while (StateManager::current != &StateManager::Game && engine::Time::timeAsDouble() < end) engine_->StepFrames(1);
    }

private:
    void Count(BallHolderController* victim) {
        if (!victim || !playing_) return;
        if (victim->lastBlowPlayer()) ++current_.kills;
        if (victim == player_) {
            EndForPlayer(false);
            return;
        }
        ++current_.opponentFalls;
        if (!victim->lastBlowPlayer()) ++current_.unhitFalls;
    }
    void EndForPlayer(bool won) {
        if (current_.place != 0) return;
        current_.playerWon = won;
        // The count has already dropped by the player's own knock-out.
        current_.place = won ? 1 : rules_->nowPlayerCount + 1;
        current_.seconds = engine::Time::timeAsDouble() - playStart_;
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::WeakRef<BallHolderController> player_;
    engine::WeakRef<GameRuleController> rules_;
    engine::SubscriptionBag subscriptions_;
    MatchFigures current_;
    double playStart_ = 0;
    bool playing_ = false;
};

}  // namespace balance
