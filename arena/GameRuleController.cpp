/*
 * Runs the contest between the player and the computer opponents, up to naming the winner. The
 * opponents circulate: Start builds and shelves them, Matching takes them off the shelf, CountDown
 * puts them at spawn points, and a knock-out or the start of Title or Tournament shelves them
 * again. activeEnemies_ holds those still in play and nowPlayerCount counts the contestants, the
 * player included; LosePlayer updates both and decides the outcome from what is left. InitGame
 * adds to activeEnemies_ without emptying it, so DestroyEnemies has to run between matches.
 */
#include "arena/GameRuleController.h"

#include <algorithm>
#include <utility>

#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/Field.h"
#include "arena/FieldManager.h"
#include "arena/GameAudioManager.h"
#include "arena/MatchServices.h"
#include "arena/Model.h"
#include "arena/SnowBall.h"
#include "config/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Timers.h"
#include "flow/StateManager.h"

std::vector<std::string> GameRuleController::nameList;

namespace {
// Every element gets a fresh random key and the elements are ordered by their keys.
template <class T>
void ShuffleByKeys(std::vector<T>& items) {
    std::vector<std::pair<std::uint64_t, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) keyed.emplace_back(engine::Random::NextU64(), std::move(item));
    // Only the keys are compared, so the items need no order of their own; equal keys keep their
    // earlier order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& [key, item] : keyed) items.push_back(std::move(item));
}

// The time between a knock-out and RemoveEnemy, during which the opponent is out of activeEnemies_
// but not yet shelved.
constexpr double kKnockedOutStaySeconds = 2;
}  // namespace

void GameRuleController::PlayAudio(void (GameAudioManager::*play)()) { (services_->audio.*play)(); }

BallHolderController* GameRuleController::Player() const { return player.Get(); }

void GameRuleController::AddSnowBall(SnowBall& ball) {
    for (const auto& ref : currentBalls_)
        if (ref.Get() == &ball) return;
    // References to balls that are gone are dropped on each addition, so the list does not grow
    // with balls that never reached DestroySnowBall.
    std::erase_if(currentBalls_, [](const engine::WeakRef<SnowBall>& ref) { return !ref; });
    currentBalls_.emplace_back(&ball);
}

void GameRuleController::DestroySnowBall(SnowBall& ball) {
    std::erase_if(currentBalls_, [&ball](const engine::WeakRef<SnowBall>& ref) { return ref.Get() == &ball; });
}

void GameRuleController::Start() {
    nameList = services_->match.OpponentNames();
    // The opponents are built now, with the scene, and kept switched off until a match takes them.
    if (EnemyTemplate)
        for (int i = 0; i < enemyNum; ++i) {
            engine::GameObject& object = EnemyTemplate(scene(), &transform());
            object.SetActive(false);
            scene().Shelve(object, spareEnemies_);
        }
    Own(StateManager::Title.OnStart().Subscribe([this] { DestroyEnemies(); }));
    Own(StateManager::Tournament.OnStart().Subscribe([this] { DestroyEnemies(); }));
    Own(StateManager::Matching.OnStart().Subscribe([this] { InitGame(); }));
    Own(StateManager::CountDown.OnStart().Subscribe([this] { PlaceEnemies(); }));
    // The player has to be set before Start: without one here, none of these subscriptions is
    // made.
    if (BallHolderController* p = Player()) {
        // The first of the two rows runs first: the lose state starts before the knock-out is counted.
        Own(p->OnDead.Subscribe([this] {
            // With no opponent left the match is already decided, so a late death of the player
            // does not turn it into a loss.
            if (activeEnemies_.empty()) return;
            services_->states.ShiftTo(StateManager::LosePlayer);
            // Comes before the count on purpose of order: if just one opponent is left, LosePlayer
            // then replaces this behaviour with Stay.
            ChangeAllEnemiesAI(MatchAi::RandomWalk);
            PlayAudio(&GameAudioManager::playLoseClip);
        }));
        Own(p->OnDead.Subscribe([this] {
            if (BallHolderController* c = Player()) LosePlayer(*c);
        }));
        Own(p->OnHitByPlayerAction.Subscribe([this] { PlayAudio(&GameAudioManager::playHitAudio); }));
        Own(p->OnHitBySnowballAction.Subscribe([this] { PlayAudio(&GameAudioManager::playHitAudio); }));
    }
    // A knock-out during the countdown cannot shift the game (the countdown has no such
    // successor); the match is then decided as soon as play starts, so it never stalls.
    Own(StateManager::Game.OnStart().Subscribe([this] {
        BallHolderController* p = Player();
        if (!p) return;
        if (p->isDead())
            services_->states.ShiftTo(StateManager::LosePlayer);
        else if (activeEnemies_.empty())
            services_->states.ShiftTo(StateManager::Success);
    }));
    // Opponents keep moving after the player has lost, so further knock-outs can still bring them
    // down to one winner.
    auto step = [this] { StepEnemies(); };
    Own(StateManager::Game.OnFixedUpdate().Subscribe(step));
    Own(StateManager::LosePlayer.OnFixedUpdate().Subscribe(step));
    Own(StateManager::Result.OnFixedUpdate().Subscribe(step));
}

void GameRuleController::StepEnemies() {
    // A step may knock an opponent out and shrink the list; walk a copy.
    stepScratch_ = activeEnemies_;
    for (const auto& ref : stepScratch_)
        if (BallHolderController* enemy = ref.Get()) enemy->PhysicsStep();
}

// Covers only opponents still in play; those already knocked out have left the list and are
// shelved by their own timers. The subscriptions go too, because CreateEnemy subscribes anew for
// each match.
void GameRuleController::DestroyEnemies() {
    for (const auto& ref : activeEnemies_)
        if (BallHolderController* enemy = ref.Get()) RemoveEnemy(*enemy);
    activeEnemies_.clear();
    enemySubscriptions_.Clear();
}

void GameRuleController::RemoveEnemy(BallHolderController& enemy) {
    // The figure goes back to the match services before the opponent is shelved, so it can be
    // handed out again separately.
    if (Model* figure = enemy.model.Get()) services_->match.ReturnOpponentSkin(*figure);
    scene().Shelve(enemy.gameObject(), spareEnemies_);
}

// Takes the most recently shelved opponent that is still usable. Each entry is popped before it is
// tested, so unusable ones are discarded and the loop ends; nullptr makes CreateEnemy build a new
// one from the template.
engine::GameObject* GameRuleController::TakeSpareEnemy() {
    while (!spareEnemies_.objects.empty()) {
        engine::GameObject* object = spareEnemies_.objects.back().Get();
        spareEnemies_.objects.pop_back();
        auto* enemy = object && !object->destroying() ? object->GetComponent<BallHolderController>() : nullptr;
        if (!enemy) continue;
        scene().Renew(*object);
        enemy->ResetForReuse();
        object->transform().SetParent(&transform(), false);
        object->SetActive(true);
        return object;
    }
    return nullptr;
}

void GameRuleController::InitGame() {
    if (BallHolderController* p = Player()) {
        const MatchServices& match = services_->match;
        const GameConfig* config = match.LoadedConfig();
        // A free life goes only to a player who has none and is still below the configured number
        // of games: with a condition of 3, totals of 0, 1 and 2 qualify and 3 does not. Without a
        // loaded configuration nobody gets one.
        if (config && p->LifeCount == 0 && match.TotalGames() < config->revivalGameCountCondition) {
            p->LifeCount = 1;
            p->freeRevivalItem = true;
        } else {
            p->freeRevivalItem = false;
        }
    }
    // CreateEnemy gives opponent i the name at index i, so shuffling the list varies the names
    // without using an entry twice in a match.
    ShuffleByKeys(nameList);
    for (int i = 0; i < enemyNum; ++i) CreateEnemy(i);
    // The extra one is the player: 5 opponents make 6 contestants.
    nowPlayerCount = enemyNum + 1;
    OnPlayerCount.OnNext(nowPlayerCount);
}

void GameRuleController::CreateEnemy(int i) {
    const BallHolderController* p = Player();
    // Opponents are ranked near the player, within 0 and the top rank. For a player of rank 3, an
    // offset of −10 gives −7, which becomes 0.
    const int rank = engine::Clamp((p ? p->Rank : 0) + engine::Random::Range(-10, 10), 0, services_->match.TopRank());
    engine::GameObject* spare = TakeSpareEnemy();
    if (!spare && !EnemyTemplate) return;
    engine::GameObject& object = spare ? *spare : EnemyTemplate(scene(), &transform());
    // A spare comes back switched on, so it is switched off here while it is set up; PlaceEnemies
    // switches it on for the countdown.
    object.SetActive(false);
    auto* enemy = object.GetComponentInChildren<BallHolderController>(true);
    if (!enemy) return;
    enemy->Bind(*services_);
    enemy->PlayerName = i < static_cast<int>(nameList.size()) ? nameList[static_cast<std::size_t>(i)] : "";
    // The handler holds a weak reference, so it does nothing once the opponent is gone.
    enemySubscriptions_.Add(enemy->OnDead.Subscribe([this, ref = engine::WeakRef<BallHolderController>(enemy)] {
        if (BallHolderController* e = ref.Get()) LosePlayer(*e);
    }));
    enemy->Rank = rank;
    // Gravity stays off until PlaceEnemies has given the body its position.
    if (engine::Rigidbody* body = enemy->GetComponent<engine::Rigidbody>()) body->useGravity = false;
    object.name = "enemy_" + std::to_string(i);
    if (Model* skin = services_->match.SkinForOpponent(rank)) skin->RegisterController(*enemy);
    activeEnemies_.emplace_back(enemy);
}

void GameRuleController::PlaceEnemies() {
    std::vector<engine::WeakRef<engine::GameObject>> spawns;
    // This is a copy, so the shuffle leaves the field's cached child order alone. Without a
    // current field the list stays empty and opponents are placed around the origin.
    if (Field* field = services_->fields.currentField()) spawns = field->SpawnPoints();
    ShuffleByKeys(spawns);
    for (std::size_t k = 0; k < activeEnemies_.size(); ++k) {
        BallHolderController* enemy = activeEnemies_[k].Get();
        if (!enemy) continue;
        engine::Vec3 position{0, 0, 0};
        // Points are reused when there are more opponents than points: with 8 points, opponent 8
        // shares the point of opponent 0. The random offset below, up to 4 units, spreads them.
        if (!spawns.empty())
            if (engine::GameObject* spawn = spawns[k % spawns.size()].Get()) position = spawn->transform().position();
        const engine::Vec2 u = engine::Random::InsideUnitCircle() * 4.0f;
        position += engine::Vec3{u.x, 0, u.y};
        enemy->gameObject().SetActive(true);
        enemy->transform().SetParent(&transform());
        enemy->initAttitude();
        // Only x and z come from the spawn point; the height is always 0.
        enemy->transform().SetPosition({position.x, 0, position.z});
        enemy->transform().SetRotation(engine::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::vec3::up));
        if (engine::Rigidbody* body = enemy->rigid()) body->useGravity = true;
        enemy->SetSnowBall();
    }
}

// Counts one contestant out, player or opponent, then settles what follows. Once a single
// contestant is left, later calls return at once, so a decided match is not decided again.
void GameRuleController::LosePlayer(BallHolderController& contestant) {
    if (nowPlayerCount < 2) return;
    nowPlayerCount -= 1;
    OnPlayerCount.OnNext(nowPlayerCount);
    BallHolderController* p = Player();
    if (&contestant != p) {
        // Removed before the checks below, which rely on the list holding only the opponents that
        // remain.
        std::erase_if(activeEnemies_, [&contestant](const engine::WeakRef<BallHolderController>& ref) {
            return ref.Get() == &contestant;
        });
        std::erase_if(leaving_, [](const Leaving& l) { return !l.enemy; });
        leaving_.push_back({contestant, engine::Timers::After(kKnockedOutStaySeconds, [this, ref = engine::WeakRef<BallHolderController>(contestant)] {
                                if (BallHolderController* e = ref.Get()) RemoveEnemy(*e);
                            })});
    }
    OnDeadPlayer.OnNext(&contestant);
    const bool playerAlive = p && !p->isDead();
    if (playerAlive && activeEnemies_.empty())
        services_->states.ShiftTo(StateManager::Success);
    // Applies at the step from three opponents to two while the player lives: the last two turn on
    // the player.
    if (playerAlive && activeEnemies_.size() == 2) ChangeAllEnemiesAI(MatchAi::AttackPlayer);
    // With the player out, the last opponent standing is the winner and is told to stay put.
    if (!playerAlive && activeEnemies_.size() == 1) {
        ChangeAllEnemiesAI(MatchAi::Stay);
        OnWonPlayer.OnNext(activeEnemies_.front().Get());
    }
    // Without an observer for the winner, neither the clip nor the event is sent, though the shift
    // to Success above has been requested.
    if (playerAlive && activeEnemies_.empty() && OnWonPlayer.HasObservers()) {
        PlayAudio(&GameAudioManager::playWinClip);
        OnWonPlayer.OnNext(p);
    }
}

// Reaches only opponents still in activeEnemies_, so a knocked-out one keeps the behaviour it had;
// those without a MatchAiSwitch are passed over.
void GameRuleController::ChangeAllEnemiesAI(MatchAi behaviour) {
    for (const auto& ref : activeEnemies_)
        if (BallHolderController* enemy = ref.Get())
            if (auto* steering = enemy->GetComponent<MatchAiSwitch>()) steering->SwitchTo(behaviour);
}
