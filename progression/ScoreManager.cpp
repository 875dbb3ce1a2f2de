/*
 * Turns the game-flow states and the match rules' events into experience, rank and match figures.
 * Awake reads the lifetime values from the store, and Start subscribes to the states: CountDown
 * clears the match figures, the match fills them, and Result turns them into experience and saves.
 * Back saves once more for what changed after the result. Between saves the figures live in the
 * reactive properties, so new kills and experience reach the store only through SaveScore.
 */
#include "progression/ScoreManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/SnowBall.h"
#include "config/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "flow/StateManager.h"
#include "progression/StageScoreManager.h"
#include "progression/UserDataManager.h"
#include "storage/KeyValueStore.h"

namespace {
// Entry r is the sum of requireExp[0] to requireExp[r], so the first three entries are 30, 70 and
// 120.
std::array<int, 45> RunningSums() {
    std::array<int, 45> sums{};
    int total = 0;
    for (std::size_t r = 0; r < sums.size(); ++r) sums[r] = total += ScoreManager::requireExp[r];
    return sums;
}
}  // namespace

const std::array<int, 45> ScoreManager::totalRequireExp = RunningSums();

// The index is the rank, five grades to a tier: rank 12 is tier 2, grade index 2, "黄金3级". Awake
// takes the highest valid rank from this table's size.
const std::array<std::string_view, 45> ScoreManager::RankNames = {
    "青铜1级", "青铜2级", "青铜3级", "青铜4级", "青铜5级", "白银1级", "白银2级", "白银3级", "白银4级",
    "白银5级", "黄金1级", "黄金2级", "黄金3级", "黄金4级", "黄金5级", "钻石1级", "钻石2级", "钻石3级",
    "钻石4级", "钻石5级", "大师1级", "大师2级", "大师3级", "大师4级", "大师5级", "宗师1级", "宗师2级",
    "宗师3级", "宗师4级", "宗师5级", "王者1级", "王者2级", "王者3级", "王者4级", "王者5级", "车神1级",
    "车神2级", "车神3级", "车神4级", "车神5级", "车圣1级", "车圣2级", "车圣3级", "车圣4级", "车圣5级"};

void ScoreManager::Awake() {
    SingletonComponent::Awake();
    store = &KeyValueStore::Get("DefaultKVS");
    RPExp = ReadInRange(Keys::exp, 0, kMaxExp);
    RPRank = ReadInRange(Keys::rank, 0, static_cast<int>(RankNames.size()) - 1);
    bestOrder_ = store->GetInt(Keys::bestOrder, 0);
    RPTopCount = ReadInRange(Keys::topCount, 0, std::numeric_limits<int>::max());
    RPTotalKillCount = ReadInRange(Keys::totalKill, 0, std::numeric_limits<int>::max());
    RPMaxSnowballSizeRate = store->GetFloat(Keys::ballSizeRate, 0);
    RPCurrentPlayers = 9;
    stageScoreManager = &StageScoreManager::Default();
    stageScoreManager->ForwardGamesTo(&users_);
    engine::Log::Info("record: exp " + std::to_string(Exp()) + ", rank " + std::to_string(Rank()) + ", first places " +
                      std::to_string(TopCount()) + ", total kills " + std::to_string(TotalKillCount()) + ", plays " +
                      std::to_string(PlayCount()));
}

// A missing key reads as 0, which lies in the range of the callers here. The odd value is set
// aside before Set replaces it; a stored rank of 60, for example, is kept aside and becomes 44.
int ScoreManager::ReadInRange(std::string_view key, int lowest, int highest) {
    const int stored = store->GetInt(key, 0);
    if (stored >= lowest && stored <= highest) return stored;
    store->KeepAside(key, "is out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + ")");
    const int nearest = std::clamp(stored, lowest, highest);
    store->Set(key, nearest);
    return nearest;
}

// Answers 0 before Awake has run and when stage 0 has no score set yet.
int ScoreManager::PlayCount() const {
    if (!stageScoreManager) return 0;
    auto set = stageScoreManager->GetScoreSet(0);
    return set ? set->playCount : 0;
}

void ScoreManager::Start() {
    using S = StateManager;
    Own(S::CountDown.OnStart().Subscribe([this] {
        RPkillPerOneGame = 0;
        RPMaxSnowballSizeRate = 0;
        ranking.clear();
        playerOrder_ = 0;
    }));
    // LifeCount is noted at the start so that Success can pass on the difference: 3 at the start
    // and 1 at the end report 2.
    Own(S::Game.OnStart().Subscribe([this] {
        stageScoreManager->StartStage(0);
        GameStartTime = engine::Time::unscaledTime();
        BallHolderController* p = player.Get();
        LifeSaverCount = p ? p->LifeCount : 0;
    }));
    Own(S::Game.OnUpdate().Subscribe([this] { UpdateSnowballRate(); }));
    Own(S::LosePlayer.OnStart().Subscribe([this] {
        continuousFailTimes_ += 1;
        stageScoreManager->Fail(0);
    }));
    // A winner gets no place from OnPlayerDead, so first place is set here. It must be in place
    // before Result starts, since ApplyResult computes the experience from it.
    Own(S::Success.OnStart().Subscribe([this] {
        BallHolderController* p = player.Get();
        stageScoreManager->Success(0, KillPerOneGame(), LifeSaverCount - (p ? p->LifeCount : 0));
        playerOrder_ = 1;
        continuousFailTimes_ = 0;
    }));
    Own(S::Result.OnStart().Subscribe([this] { ApplyResult(); }));
    // Stores what came after the result's own save, such as late kills or the extra experience of
    // AddExtExp.
    Own(S::Back.OnStart().Subscribe([this] { SaveScore(); }));

    if (GameRuleController* rules = this->rules.Get()) {
        // A player configured by the scene is kept; the rules' player only fills an empty
        // reference.
        if (!player.Get()) player = engine::WeakRef<BallHolderController>(rules->Player());
        // The count of contestants follows the match rules' announcements.
        Own(rules->OnPlayerCount.Subscribe([this](int count) { SetCurrentPlayerCount(count); }));
        Own(rules->OnDeadPlayer.Subscribe([this](BallHolderController* c) {
            if (c) OnPlayerDead(*c);
        }));
        Own(rules->OnWonPlayer.Subscribe([this](BallHolderController* c) {
            if (c) AddPlayerToOrder(*c);
        }));
    }
    // Reports arrive for other contestants too, so only the player's own kills are counted.
    Own(BallHolderController::OnKillReport().Subscribe([this](const KillReport& report) {
        if (!report.isPlayer) return;
        RPkillPerOneGame = KillPerOneGame() + 1;
        RPTotalKillCount = TotalKillCount() + 1;
        // A ball thrown before the match was decided may still knock someone out after the result.
        if (StateManager::current == &StateManager::Result)
            engine::Log::Info("kill after the result: total kills " + std::to_string(TotalKillCount()));
    }));
}

// The place is worked out before the player joins the ranking: with 9 contestants and 3 already
// out, it is 9 - 3 = 6. Adding the player first would give 5.
void ScoreManager::OnPlayerDead(BallHolderController& contestant) {
    if (&contestant == player.Get()) {
        const GameRuleController* rules = this->rules.Get();
        const int contestants = rules ? rules->PlayerNum() : 1;
        playerOrder_ = contestants - static_cast<int>(ranking.size());
    }
    AddPlayerToOrder(contestant);
}

void ScoreManager::UpdateSnowballRate() {
    const BallHolderController* p = player.Get();
    if (!p) return;
    const SnowBall* ball = p->heldBall();
    const float size = ball ? ball->Size : 0;
    const float scale = p->transform().localScale().y;
    if (scale <= 0) return;
    const float ratio = size / scale;
    if (ratio > MaxSnowballSizeRate()) RPMaxSnowballSizeRate = ratio;
}

// The old rank is noted before AddExp can raise it. First place with 2 kills gives 100 + 20 + 10 =
// 130, or 260 while the double experience runs; currentExp_ keeps that doubled figure as the base
// for AddExtExp.
void ScoreManager::ApplyResult() {
    prevRank_ = Rank();
    currentExp_ = CalcExp(KillPerOneGame(), playerOrder_);
    if (isTournamentDoubleExp()) currentExp_ *= 2;
    AddExp(currentExp_);
    SaveScore();
    if (playerOrder_ == 1) users_.IncrementTotalWinCount();
    engine::Log::Info("result: order " + std::to_string(playerOrder_) + ", kills " + std::to_string(KillPerOneGame()) +
                      ", exp +" + std::to_string(currentExp_) + " = " + std::to_string(Exp()) + ", rank " +
                      std::to_string(Rank()) + ", first places " + std::to_string(TopCount()) + ", total kills " +
                      std::to_string(TotalKillCount()));
}

void ScoreManager::AddExp(int exp) {
    engine::Log::Info("add exp : " + std::to_string(Exp()) + " -(" + std::to_string(exp) + ")> " +
                      std::to_string(Exp() + exp));
    // Added in 64 bits, so that the sum cannot overflow before it is limited to 0 to kMaxExp.
    // RPExp is set before the rank because the loop below reads Exp().
    RPExp = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{Exp()} + exp, 0, kMaxExp));
    // Climbs from the present rank, several steps if needed, and does not go down. From rank 0
    // with no experience, 130 passes 30, 70 and 120 but not 180, which ends at rank 3.
    int r = Rank();
    while (r < static_cast<int>(totalRequireExp.size()) - 1 && Exp() >= totalRequireExp[static_cast<std::size_t>(r)]) ++r;
    RPRank = r;
    if (playerOrder_ == 1 && TopCount() < std::numeric_limits<int>::max()) RPTopCount = TopCount() + 1;
}

// The match's experience was already added once, so only the part above it is added here: a factor
// of 3 on 130 adds 260. A factor below 2 adds nothing, and fractions are cut off.
int ScoreManager::AddExtExp(float mul) {
    const float m = mul - 1;
    if (m < 1) return 0;
    const int extra = static_cast<int>(m * static_cast<float>(currentExp_));
    AddExp(extra);
    return extra;
}

// A start time of 0 means no double experience was started. The period ends exactly 24 hours after
// the start, that moment excluded.
bool ScoreManager::isTournamentDoubleExp() const {
    const std::int64_t start = users_.Data().tournamentDoubleExpStartTime;
    return start != 0 && users_.Now() < start + kDoubleExpMillis;
}

void ScoreManager::SaveScore() {
    store->SetMultiKeysScope([this] {
        store->Set(Keys::exp, Exp());
        store->Set(Keys::rank, Rank());
        if (playerOrder_ < bestOrder_) store->Set(Keys::bestOrder, playerOrder_);
        store->Set(Keys::topCount, TopCount());
        store->Set(Keys::totalKill, TotalKillCount());
        // The live ratio restarts at zero with each countdown, so it replaces the stored record
        // only when it is larger.
        if (MaxSnowballSizeRate() > store->GetFloat(Keys::ballSizeRate, 0))
            store->Set(Keys::ballSizeRate, MaxSnowballSizeRate());
    });
}

// Contestants join as they drop out and the winner through OnWonPlayer, so the list runs from the
// first one out. A repeated report is ignored, and listeners are told once the entry is in the
// list.
void ScoreManager::AddPlayerToOrder(BallHolderController& contestant) {
    for (const auto& ref : ranking)
        if (ref.Get() == &contestant) return;
    ranking.emplace_back(&contestant);
    OnAddPlayerName.OnNext(&contestant);
}

std::string ScoreManager::PlayerName() const { return store->Get<std::string>(Keys::playerName); }

void ScoreManager::SetPlayerName(const std::string& name) {
    store->Set(Keys::playerName, name);
    store->Save();
}

// Clears the store, the player's name included, but leaves the values held in the reactive
// properties as they are.
void ScoreManager::DeleteData() { store->RemoveAll(); }
