// Per-stage score sets (plays, clears, last / total / best score and continues) kept in named
// key/value stores, stages grouped by hundreds: stage s of manager N lives in the store
// "N.N.Til<s/100*100>" under the key s; the manager's metadata in "N.MetaData". Finished games are
// forwarded to the statistics it is given (ForwardGamesTo). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/RecordJson.h"
#include "storage/KeyValueStore.h"

class IKeyValueStoreRepository;
class UserDataManager;
struct ProgressionRecords;

struct ScoreSet {
    int playCount = 0;
    int clearCount = 0;
    std::int64_t lastScore = 0;
    int lastContinueCount = 0;
    std::int64_t totalScore = 0;
    int totalContinueCount = 0;
    std::int64_t bestScore = 0;
    bool isStartStageCalled = false;

    double AverageScore() const { return static_cast<double>(totalScore) / clearCount; }

    template <class V>
    void Fields(V& v) {
        v("playCount", playCount)("clearCount", clearCount)("lastScore", lastScore)(
            "lastContinueCount", lastContinueCount)("totalScore", totalScore)("totalContinueCount", totalContinueCount)(
            "bestScore", bestScore)("isStartStageCalled", isStartStageCalled);
    }
};

class StageScoreManager {
public:
    using BetterScore = std::function<bool(std::int64_t previousBest, std::int64_t score)>;

    static constexpr std::string_view DefaultKey = "Normal";
    static constexpr std::string_view LastPlayStageIDKey = "LastPlayStageID";
    static constexpr std::string_view LastClearStageIDKey = "LastClearStageID";
    static constexpr std::string_view MaxClearStageIDKey = "MaxClearStageID";
    static constexpr std::string_view DataSuffix = ".Data";

    // Greater is better; the process-wide repository.
    explicit StageScoreManager(std::string name);
    StageScoreManager(std::string name, BetterScore isBetterScore, IKeyValueStoreRepository* repository);

    // The manager "Normal", created on first use; the match uses only it, and only stage 0.
    static StageScoreManager& Default();

    bool CoorperateWithUserDataManager = true;
    bool CoorperateWithAnalyticsManager = true;
    // The statistics finished games count in while CoorperateWithUserDataManager is set; none counts
    // nowhere.
    void ForwardGamesTo(UserDataManager* users) { forwardTo = users; }

    int LastPlayStageID() const { return ReadMeta(LastPlayStageIDKey); }
    int LastClearStageID() const { return ReadMeta(LastClearStageIDKey); }
    int MaxClearStageID() const { return ReadMeta(MaxClearStageIDKey); }
    void SetLastPlayStageID(int id);
    void SetLastClearStageID(int id);
    void SetMaxClearStageID(int id);

    void StartStage(int stageId);
    void Fail(int stageId);
    // True when `score` beats the stored best of an existing set.
    bool Success(int stageId, std::int64_t score, int continueCount);

    bool HasScoreSet(int stageId);
    std::optional<ScoreSet> GetScoreSet(int stageId);
    std::int64_t GetBestScore(int stageId, std::int64_t defaultValue);

    template <engine::Record T>
    void SaveStageData(int stageId, const T& data) {
        StoreOf(stageId).Set(std::to_string(stageId) + std::string(DataSuffix), data);
    }
    template <engine::Record T>
    T LoadStageData(int stageId) {
        return StoreOf(stageId).Get<T>(std::to_string(stageId) + std::string(DataSuffix));
    }
    void DeleteStageData(int stageId);

    // "<name>:<stage, six digits>".
    std::string GetStageName(int stageId) const;
    const std::string& Name() const { return name; }

private:
    friend void ReloadProgressionRecords(const ProgressionRecords&);  // forgets the default manager with its stores
    static std::unique_ptr<StageScoreManager>& DefaultSlot();
    KeyValueStore& StoreOf(int stageId);
    int ReadMeta(std::string_view key) const;
    void WriteSet(int stageId, const ScoreSet& set);
    void ForwardGame(int continueCount, bool cleared);

    std::string name;
    UserDataManager* forwardTo = nullptr;
    BetterScore isBetterScore;
    IKeyValueStoreRepository* kvsRepository;
    KeyValueStore* metaDataStore;
    std::map<std::string, KeyValueStore*, std::less<>> scoreStores;
};

// Ready-made stage score managers.
namespace StageScoreManagers {
StageScoreManager CreateLowerIsBetter(std::string name);
StageScoreManager CreateForHardMode();
StageScoreManager CreateForEasyMode();
StageScoreManager CreateForNoCoorperation(std::string name);
}  // namespace StageScoreManagers
