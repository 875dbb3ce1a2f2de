// Experience and rank on the ladder of 45 ranks: turns each match into experience (finishing order,
// kills, the tournament's double-experience day), keeps the match's figures (kills, largest
// snowball ratio, finishing and elimination order) and the lifetime ones (experience, rank, kills,
// first places, and the name the player gives on the title) in the store "DefaultKVS", and publishes them as observable values. Listens to the
// game-flow states and the match rules' events. The per-scene singleton. Main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/scene/WeakRef.h"
#include "flow/SingletonComponent.h"

class BallHolderController;
class GameRuleController;
class KeyValueStore;
class StageScoreManager;
class UserDataManager;

class ScoreManager : public SingletonComponent<ScoreManager> {
public:
    struct Keys {
        static constexpr std::string_view exp = "Exp";
        static constexpr std::string_view rank = "Rank";
        static constexpr std::string_view bestOrder = "BestOrder";
        static constexpr std::string_view topCount = "orderCount";
        static constexpr std::string_view totalKill = "totalKillCount";
        static constexpr std::string_view ballSizeRate = "ballSizeRate";
        static constexpr std::string_view playerName = "PlayerName";
    };

    // Experience by finishing order; index 1 is first place, 0 is "no order recorded".
    static constexpr std::array<int, 9> expByOrder = {100, 100, 50, 30, 20, 15, 10, 5, 3};
    // The experience needed to leave each rank; the last entry keeps rank 44 the top in practice.
    static constexpr std::array<int, 45> requireExp = {
        30,   40,   50,   60,   80,   100,  150,  200,  250,  300,  350,  450,  550,  650,  750,
        800,  900,  1000, 1100, 1200, 1000, 1200, 1400, 1600, 1800, 1400, 1600, 1800, 2000, 2200,
        2000, 2200, 2400, 2600, 2800, 3000, 3200, 3400, 3600, 3800, 4000, 4500, 5000, 5500, 99999999};
    // totalRequireExp[r]: the lifetime experience at which rank r is left for r + 1.
    static const std::array<int, 45> totalRequireExp;
    // The most experience kept: every rank's need, the top one's placeholder included.
    static constexpr int kMaxExp = [] {
        int total = 0;
        for (int need : requireExp) total += need;
        return total;
    }();
    // Nine tiers of five grades, shown through the translation.
    static const std::array<std::string_view, 45> RankNames;
    static constexpr std::int64_t kDoubleExpMillis = 24LL * 3600000;

    // Wins and the ladder's double experience are the statistics' of `users`.
    explicit ScoreManager(UserDataManager& users) : users_(users) { SetNeeds(NeedsNone); }

    static int ExpByOrder(int order) { return order >= 0 && order < 9 ? expByOrder[static_cast<std::size_t>(order)] : 1; }
    static int CalcExp(int killCount, int order) { return ExpByOrder(order) + 10 * killCount + 10; }

    // Configured per scene: the human contestant and the match rules whose announcements it
    // follows (from Start on).
    engine::WeakRef<BallHolderController> player;
    engine::WeakRef<GameRuleController> rules;
    // Set by the result screen to ask for the rating prompt again after the next new-skin popup.
    bool needCommentFlag = false;
    // Raised when a contestant joins the elimination order.
    engine::Subject<BallHolderController*> OnAddPlayerName;

    engine::ReactiveProperty<int> RPkillPerOneGame{0};
    engine::ReactiveProperty<int> RPTotalKillCount{0};
    engine::ReactiveProperty<int> RPCurrentPlayers{9};
    engine::ReactiveProperty<float> RPMaxSnowballSizeRate{0};
    engine::ReactiveProperty<int> RPExp{0};
    engine::ReactiveProperty<int> RPRank{0};
    engine::ReactiveProperty<int> RPTopCount{0};

    int Exp() const { return RPExp.Value(); }
    int Rank() const { return RPRank.Value(); }
    int KillPerOneGame() const { return RPkillPerOneGame.Value(); }
    int TotalKillCount() const { return RPTotalKillCount.Value(); }
    float MaxSnowballSizeRate() const { return RPMaxSnowballSizeRate.Value(); }
    int TopCount() const { return RPTopCount.Value(); }
    // Plays of stage 0 in the default stage score set (lost and won matches alike); picks the arena.
    int PlayCount() const;
    const std::vector<engine::WeakRef<BallHolderController>>& OrderOfName() const { return ranking; }
    int prevRank() const { return prevRank_; }
    int playerOrder() const { return playerOrder_; }
    int BestOrder() const { return bestOrder_; }
    int currentExp() const { return currentExp_; }
    int continuousFailTimes() const { return continuousFailTimes_; }
    void SetContinuousFailTimes(int times) { continuousFailTimes_ = times; }

    engine::Observable<int> OnUpdateKillPerOneGame() { return RPkillPerOneGame.AsObservable(); }
    engine::Observable<int> OnUpdateTotalKill() { return RPTotalKillCount.AsObservable(); }
    engine::Observable<float> OnUpdateMaxSnowballSizeRate() { return RPMaxSnowballSizeRate.AsObservable(); }
    engine::Observable<int> OnUpdateExp() { return RPExp.AsObservable(); }
    engine::Observable<int> OnUpdateRank() { return RPRank.AsObservable(); }
    engine::Observable<int> OnUpdateTopCount() { return RPTopCount.AsObservable(); }
    engine::Observable<int> OnPlayerCountChange() { return RPCurrentPlayers.AsObservable(); }

    void AddExp(int exp);
    // Adds (mul - 1) x currentExp when mul - 1 >= 1; returns what was added.
    int AddExtExp(float mul);
    void SaveScore();
    void SetCurrentPlayerCount(int count) { RPCurrentPlayers = count; }
    void AddPlayerToOrder(BallHolderController& contestant);
    bool isTournamentDoubleExp() const;
    // Removes everything in "DefaultKVS".
    void DeleteData();
    // The name the player gave on the title; empty until one is given. Setting it saves it.
    std::string PlayerName() const;
    void SetPlayerName(const std::string& name);

    // The match result, as the Result state applies it.
    void ApplyResult();
    // The per-frame work of the Game state: the largest ratio of the held snowball to the player.
    void UpdateSnowballRate();

    void Awake() override;
    void Start() override;

private:
    // The stored integer when it lies in [lowest, highest]; else it is kept aside in the store and
    // the nearest value in range replaces it.
    int ReadInRange(std::string_view key, int lowest, int highest);
    void OnPlayerDead(BallHolderController& contestant);

    UserDataManager& users_;
    KeyValueStore* store = nullptr;
    StageScoreManager* stageScoreManager = nullptr;
    std::vector<engine::WeakRef<BallHolderController>> ranking;
    int prevRank_ = 0;
    int playerOrder_ = 0;
    int bestOrder_ = 0;
    int currentExp_ = 0;
    int continuousFailTimes_ = 0;
    float GameStartTime = 0;
    int LifeSaverCount = 0;
};
