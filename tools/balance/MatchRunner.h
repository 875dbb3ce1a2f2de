// Whole matches of the game scene, headless, with the autoplay player (the bot, or the bot with a
// newcomer's handicap) against opponents of one AI family, and the figures of each match. Each
// runner plays one profile from its first game on, in a scratch data folder of its own, so a run
// never reads or changes the player's own records. Used by the balancing tool and the AI
// benchmark. One runner at a time (it owns the engine); main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ai/AiFamily.h"
#include "ai/DebugUI.h"
#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "content/GameScene.h"
#include "content/MatchBot.h"
#include "content/ScratchDataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/WeakRef.h"
#include "flow/StateManager.h"

namespace balance {

struct MatchFigures {
    bool finished = false;  // reached the result within the time limit
    bool playerWon = false;
    int place = 0;          // the player's finishing place, 1 = winner
    double seconds = 0;     // from the start of play until the player is out or has won
    // From the start of play until the match has its winner (the player, or the last opponent
    // standing), or until the result screen moves on before one is known.
    double matchSeconds = 0;
    int kills = 0;          // knock-outs with a credited hitter
    int opponentFalls = 0;  // opponents out
    int unhitFalls = 0;     // opponents out without anyone having hit them
    int revivalsUsed = 0;   // falls of the player caught by a rescue
    int revivalsSaved = 0;  // of those, rescues that put the player back on the field alive
};

struct RunnerOptions {
    AiFamily family = kDefaultAiFamily;
    std::optional<int> level;  // the debug panel's level; none = the game's default
    std::uint64_t seed = 1;
    // Play with the configuration the installed game has offline (the shipped document): the free
    // revival, the tutorial, the newcomer's ramp.
    bool offlineConfig = false;
    content::BotHandicap handicap;
};

class MatchRunner {
public:
    MatchRunner(AiFamily family, int level, std::uint64_t seed)
        : MatchRunner(RunnerOptions{.family = family, .level = level, .seed = seed, .offlineConfig = false, .handicap = {}}) {}
    explicit MatchRunner(const RunnerOptions& options) {
        engine_ = engine::Engine::CreateUnattended(options.seed);
        content::SceneOptions scene;
        scene.autoplay = true;
        scene.offlineConfig = options.offlineConfig;
        const content::GameScene game = content::BuildGameScene(engine_->scene(), scene);
        player_ = &game.player;
        if (auto* bot = player_->GetComponent<content::AutoplayPointer>()) bot->handicap = options.handicap;
        rules_ = GameRuleController::Instance();
        rules_->EnemyTemplate = WithAiFamily(rules_->EnemyTemplate, options.family, game.ai);
        if (DebugUI* panel = DebugUI::Instance(); panel && options.level)
            while (panel->AiDifficulty() != *options.level) panel->ChangeAIDifficulty();

        subscriptions_ += StateManager::Game.OnStart().Subscribe([this] {
            playStart_ = engine::Time::timeAsDouble();
            playing_ = true;
        });
        subscriptions_ += StateManager::Result.OnStart().Subscribe([this] { current_.finished = true; });
        subscriptions_ += StateManager::Back.OnStart().Subscribe([this] { EndMatch(); });
        subscriptions_ += rules_->OnDeadPlayer.Subscribe([this](BallHolderController* victim) { Count(victim); });
        subscriptions_ += rules_->OnWonPlayer.Subscribe([this](BallHolderController* winner) {
            if (winner == player_ && playing_) EndForPlayer(true);
            EndMatch();
        });
    }
    ~MatchRunner() {
        subscriptions_.Clear();
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    GameRuleController& rules() { return *rules_; }

    // Steps until the next match has reached its result and its winner is known (or its result
    // screen has moved on), at most `maxSeconds` of game time.
    MatchFigures PlayMatch(double maxSeconds = 300) {
        current_ = {};
        playing_ = false;
        matchOver_ = false;
        const double end = engine::Time::timeAsDouble() + maxSeconds;
        while (!(current_.finished && matchOver_) && engine::Time::timeAsDouble() < end) {
            engine_->StepFrames(1);
            WatchRescue();
        }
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
    void EndMatch() {
        if (!playing_ || matchOver_) return;
        matchOver_ = true;
        current_.matchSeconds = engine::Time::timeAsDouble() - playStart_;
    }
    // A rescue starts when a fall is caught, and saves the player when it ends with them alive.
    void WatchRescue() {
        const BallHolderController* p = player_.Get();
        const bool rescued = p && p->isRescued();
        if (rescued && !wasRescued_) ++current_.revivalsUsed;
        if (!rescued && wasRescued_ && p && !p->isDead()) ++current_.revivalsSaved;
        wasRescued_ = rescued;
    }

    content::ScratchDataDirectory data_;  // made before the engine, removed after it
    std::unique_ptr<engine::Engine> engine_;
    engine::WeakRef<BallHolderController> player_;
    engine::WeakRef<GameRuleController> rules_;
    engine::SubscriptionBag subscriptions_;
    MatchFigures current_;
    double playStart_ = 0;
    bool playing_ = false;
    bool matchOver_ = false;
    bool wasRescued_ = false;
};

}  // namespace balance
