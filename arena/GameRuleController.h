// Sets up and referees one match: gives a newcomer a free extra life, deals the opponents at
// Matching start (built with the scene and kept between matches, each match taking them as if
// newly built) and places them at CountDown start, steps them every physics step of Game,
// LosePlayer and Result, counts knock-outs, switches the opponents' AI as the field thins out and
// announces deaths and the winner. Keeps the registry of snowballs in play and the tournament flag.
// The per-scene singleton for the whole run; subscribes when it starts. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "arena/MatchAi.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "flow/SingletonComponent.h"

class BallHolderController;
class SnowBall;
class GameAudioManager;
struct ArenaServices;

class GameRuleController : public SingletonComponent<GameRuleController> {
public:
    GameRuleController() { SetNeeds(NeedsNone); }

    // The match's managers, bound before the component starts; handed on to every opponent made.
    void Bind(const ArenaServices& services) { services_ = &services; }

    // Configured per scene.
    int enemyNum = 1;
    engine::WeakRef<BallHolderController> player;
    // Builds one opponent: a contestant with an AI steering source.
    engine::Template EnemyTemplate;

    bool isTournament = false;
    int nowPlayerCount = 0;

    // The match's events, the seam for everything above the arena (statistics, achievements, the
    // ladder, the HUD, after-match adverts): they subscribe here instead of being called.
    engine::Subject<BallHolderController*> OnDeadPlayer;
    engine::Subject<BallHolderController*> OnWonPlayer;
    // The contestants still in the match: once the opponents are created, then after each knock-out
    // (before OnDeadPlayer).
    engine::Subject<int> OnPlayerCount;

    // The opponent names, taken from the localisation when the component starts; reshuffled every match.
    static std::vector<std::string> nameList;

    BallHolderController* Player() const;
    int PlayerNum() const { return enemyNum + 1; }
    // The opponents still in the match, in creation order.
    const std::vector<engine::WeakRef<BallHolderController>>& ActiveEnemies() const { return activeEnemies_; }
    // The snowballs in play, each once; read by the AI's ball avoidance.
    const std::vector<engine::WeakRef<SnowBall>>& CurrentBalls() const { return currentBalls_; }

    void AddSnowBall(SnowBall& ball);
    void DestroySnowBall(SnowBall& ball);
    // Accounts for a knocked-out contestant.
    void LosePlayer(BallHolderController& contestant);
    // Asks every opponent whose steering can switch (a MatchAiSwitch) to follow `behaviour`.
    void ChangeAllEnemiesAI(MatchAi behaviour);

    void Start() override;

private:
    void InitGame();
    void CreateEnemy(int i);
    void PlaceEnemies();
    void DestroyEnemies();
    // Takes an opponent out of the arena, its figure handed back first; it is kept for a later match.
    void RemoveEnemy(BallHolderController& enemy);
    // An opponent kept from an earlier match, renewed and switched on, or nullptr.
    engine::GameObject* TakeSpareEnemy();
    void StepEnemies();
    void PlayAudio(void (GameAudioManager::*play)());

    const ArenaServices* services_ = nullptr;

    std::vector<engine::WeakRef<BallHolderController>> activeEnemies_;
    std::vector<engine::WeakRef<BallHolderController>> stepScratch_;
    std::vector<engine::WeakRef<SnowBall>> currentBalls_;
    engine::SubscriptionBag enemySubscriptions_;
    // Knocked-out opponents stay in the arena a moment before they go.
    struct Leaving {
        engine::WeakRef<BallHolderController> enemy;
        engine::Subscription removal;
    };
    std::vector<Leaving> leaving_;
    // Opponents of earlier matches: a match reuses them instead of building its own.
    engine::Shelf spareEnemies_;
};
