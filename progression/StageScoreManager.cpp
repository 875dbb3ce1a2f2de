/*
 * Keeps a score record for each stage in key-value stores, with the last played, last cleared and
 * highest cleared stage in a separate metadata store. StartStage counts a play and marks the
 * record as started; Fail or Success then closes it, and each reads the whole record, changes it
 * and writes it back. Finished games are also forwarded to the user data when that is switched on.
 * The factories at the end differ in name, comparison or forwarding.
 */
#include "progression/StageScoreManager.h"

#include <cstdio>

#include "progression/UserDataManager.h"
#include "storage/KeyValueStoreRepository.h"

StageScoreManager::StageScoreManager(std::string name)
    : StageScoreManager(std::move(name), nullptr, nullptr) {}

// A null comparison means higher is better, and a tie is not better; a null repository means the
// shared one. The parameter `name` is moved from, hence this->name below. Members initialise in
// declaration order, so name and kvsRepository must be declared before metaDataStore.
StageScoreManager::StageScoreManager(std::string name, BetterScore isBetterScore, IKeyValueStoreRepository* repository)
    : name(std::move(name)),
      isBetterScore(isBetterScore ? std::move(isBetterScore)
                                  : BetterScore([](std::int64_t best, std::int64_t score) { return score > best; })),
      kvsRepository(repository ? repository : &KeyValueStore::Repo()),
      metaDataStore(&kvsRepository->Get(this->name + ".MetaData")) {}

std::unique_ptr<StageScoreManager>& StageScoreManager::DefaultSlot() {
    static std::unique_ptr<StageScoreManager> manager;
    return manager;
}

StageScoreManager& StageScoreManager::Default() {
    auto& manager = DefaultSlot();
    // Built on first use, and again if the slot has been emptied through DefaultSlot.
    if (!manager) manager = std::make_unique<StageScoreManager>(std::string(DefaultKey));
    return *manager;
}

KeyValueStore& StageScoreManager::StoreOf(int stageId) {
    // Integer division groups stages by hundreds: for "Hard", stage 250 gives 250 / 100 * 100 =
    // 200 and the store "Hard.Hard.Til200", shared by stages 200 to 299. Changing this key would
    // lose sight of scores already stored.
    const std::string storeKey = name + "." + name + ".Til" + std::to_string(stageId / 100 * 100);
    auto it = scoreStores.find(storeKey);
    if (it != scoreStores.end()) return *it->second;
    KeyValueStore& store = kvsRepository->Get(storeKey);
    scoreStores.emplace(storeKey, &store);
    return store;
}

int StageScoreManager::ReadMeta(std::string_view key) const { return metaDataStore->GetInt(key, 0); }

void StageScoreManager::SetLastPlayStageID(int id) {
    metaDataStore->SetMultiKeysScope([&] { metaDataStore->Set(LastPlayStageIDKey, id); });
}
void StageScoreManager::SetLastClearStageID(int id) {
    metaDataStore->SetMultiKeysScope([&] { metaDataStore->Set(LastClearStageIDKey, id); });
}
// Writes the id as given, even a lower one; Success does its own comparison.
void StageScoreManager::SetMaxClearStageID(int id) {
    metaDataStore->SetMultiKeysScope([&] { metaDataStore->Set(MaxClearStageIDKey, id); });
}

bool StageScoreManager::HasScoreSet(int stageId) { return StoreOf(stageId).HasKey(std::to_string(stageId)); }

std::optional<ScoreSet> StageScoreManager::GetScoreSet(int stageId) {
    if (!HasScoreSet(stageId)) return std::nullopt;
    return StoreOf(stageId).Get<ScoreSet>(std::to_string(stageId));
}

std::int64_t StageScoreManager::GetBestScore(int stageId, std::int64_t defaultValue) {
    auto set = GetScoreSet(stageId);
    return set ? set->bestScore : defaultValue;
}

void StageScoreManager::WriteSet(int stageId, const ScoreSet& set) {
    KeyValueStore& store = StoreOf(stageId);
    store.SetMultiKeysScope([&] { store.Set(std::to_string(stageId), set); });
}

void StageScoreManager::StartStage(int stageId) {
    ScoreSet set = GetScoreSet(stageId).value_or(ScoreSet{});
    set.playCount += 1;
    // Tells Fail and Success that this play is already counted.
    set.isStartStageCalled = true;
    WriteSet(stageId, set);
    SetLastPlayStageID(stageId);
}

void StageScoreManager::Fail(int stageId) {
    auto stored = GetScoreSet(stageId);
    ScoreSet set = stored.value_or(ScoreSet{});
    // Counts the play if StartStage did not. One StartStage followed by two Fails adds two plays:
    // one at the start, none for the first Fail, one for the second.
    if (!stored || !set.isStartStageCalled) set.playCount += 1;
    set.isStartStageCalled = false;
    WriteSet(stageId, set);
    SetLastPlayStageID(stageId);
    ForwardGame(0, false);
}

bool StageScoreManager::Success(int stageId, std::int64_t score, int continueCount) {
    auto stored = GetScoreSet(stageId);
    ScoreSet set;
    bool better = false;
    if (stored) {
        set = *stored;
        set.clearCount += 1;
        set.lastScore = score;
        set.totalScore += score;
        set.totalContinueCount += continueCount;
        set.lastContinueCount = continueCount;
        if (!set.isStartStageCalled) set.playCount += 1;
        set.isStartStageCalled = false;
        better = isBetterScore(set.bestScore, score);
        if (better) set.bestScore = score;
    } else {
        // The first record takes this score as its best, yet the method returns false, as there
        // was no earlier best to beat.
        set.playCount = set.clearCount = 1;
        set.lastScore = set.totalScore = set.bestScore = score;
        set.lastContinueCount = set.totalContinueCount = continueCount;
    }
    WriteSet(stageId, set);
    metaDataStore->SetMultiKeysScope([&] {
        metaDataStore->Set(LastPlayStageIDKey, stageId);
        metaDataStore->Set(LastClearStageIDKey, stageId);
        // The maximum only rises: clearing stage 12 after 30 sets the last cleared to 12 and
        // leaves the maximum at 30.
        if (stageId > MaxClearStageID()) metaDataStore->Set(MaxClearStageIDKey, stageId);
    });
    ForwardGame(continueCount, true);
    return better;
}

void StageScoreManager::ForwardGame(int continueCount, bool cleared) {
    // Needs both the switch and a receiver. Each finished game then counts as one play, while
    // continues are added for cleared games only.
    if (!CoorperateWithUserDataManager || !forwardTo) return;
    forwardTo->IncrementGamePlayCount(1);
    if (cleared) forwardTo->IncrementContinueCount(continueCount);
}

void StageScoreManager::DeleteStageData(int stageId) {
    StoreOf(stageId).Remove(std::to_string(stageId) + std::string(DataSuffix));
}

std::string StageScoreManager::GetStageName(int stageId) const {
    char digits[16];
    // Pads to six digits, so stage 42 of "Hard" is "Hard:000042"; longer ids are kept whole.
    std::snprintf(digits, sizeof digits, "%06d", stageId);
    return name + ":" + digits;
}

namespace StageScoreManagers {
StageScoreManager CreateLowerIsBetter(std::string name) {
    return StageScoreManager(std::move(name), [](std::int64_t best, std::int64_t score) { return score < best; }, nullptr);
}
// A name of its own gives the mode its own stores, so its scores and stage ids stay apart from
// other names.
StageScoreManager CreateForHardMode() { return StageScoreManager("Hard"); }
StageScoreManager CreateForEasyMode() { return StageScoreManager("Easy"); }
StageScoreManager CreateForNoCoorperation(std::string name) {
    StageScoreManager manager(std::move(name));
    // With this off ForwardGame returns at once, so these games leave the user's play and continue
    // counts alone.
    manager.CoorperateWithUserDataManager = false;
    manager.CoorperateWithAnalyticsManager = false;
    return manager;
}
}  // namespace StageScoreManagers
