// The coded achievement model: each achievement is made in code with a key, a group, a description
// and a condition, is achieved once when its condition holds at a check, and is then kept as the
// record {"isAchieved":true} (ordered ones add "isLocked") under "<group>_<key>" in the key/value
// store "__HyperCommonAchievement.<manager key>". A missing record means not achieved. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Subject.h"

class KeyValueStore;

namespace AchievementSystem {

class Achievement {
public:
    Achievement(std::string key, std::string group, std::string description, std::function<bool()> achievingCondition);
    virtual ~Achievement() = default;
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    const std::string& Key() const { return key; }
    const std::string& Description() const { return description; }
    const std::string& GroupName() const { return group; }
    bool IsAchieved() const { return isAchieved; }
    // Both need their function registered first.
    std::string RatioText() const { return makeRatioText(); }
    float Ratio() const { return makeRatio(); }

    Achievement& AddListenerOnAchieved(std::function<void(Achievement&)> action);
    Achievement& RegisterRatioTextFunc(std::function<std::string()> f);
    Achievement& RegisterRatioFunc(std::function<float()> f);

    // Not achieved and the condition holds.
    virtual bool canUnlockFirst() const;
    bool TryAchieving();
    void Achieve();

    // The persisted fields, as the store's record JSON.
    virtual std::string RecordJson() const;
    // Reads a stored record over this achievement.
    virtual void ReadRecord(std::string_view json);

protected:
    bool isAchieved = false;
    std::function<bool()> AchievingCondition;

private:
    std::string key;
    std::string description;
    std::string group;
    engine::Subject<Achievement*> OnAchieved;
    engine::SubscriptionBag listeners;
    std::function<std::string()> makeRatioText;
    std::function<float()> makeRatio;
};

class OrderedAchievement : public Achievement {
public:
    using Achievement::Achievement;

    bool IsLocked() const { return isLocked; }
    bool canUnlockFirst() const override;
    void Unlock() { isLocked = false; }
    // Unlocked at once without a predecessor or after an achieved one, else when `last` is achieved.
    void RegisterToLast(Achievement* last);

    std::string RecordJson() const override;
    void ReadRecord(std::string_view json) override;

private:
    bool isLocked = true;
};

class AchievementManager {
public:
    static constexpr std::string_view defaultKvsKey = "__Default";
    static constexpr std::string_view StorePrefix = "__HyperCommonAchievement.";

    // A manager over the store of `key` (the store itself is shared per name).
    static std::unique_ptr<AchievementManager> Get(std::string_view key);
    static void ResetAllAchievement(std::string_view key);

    explicit AchievementManager(KeyValueStore& store) : store(&store) {}
    virtual ~AchievementManager() = default;

    // Comes back achieved when its record is stored; the manager keeps it.
    virtual Achievement& MakeNewAchievement(std::string key, std::string description, std::function<bool()> condition,
                                            std::string groupName);
    const std::vector<std::unique_ptr<Achievement>>& Achievements() const { return achievements; }
    bool IsAchievedAllExceptFor(const Achievement& achievement) const;
    // Achieves every achievable achievement with one store write.
    void CheckAllAchievement();
    void Reset();
    void SaveAchievement(const Achievement& achievement);
    // The stored record of `key` in `groupName` read into `target`; false when none is stored.
    bool GetAchievement(std::string_view key, std::string_view groupName, Achievement& target) const;

protected:
    Achievement& Adopt(std::unique_ptr<Achievement> achievement);

    KeyValueStore* store;
    std::vector<std::unique_ptr<Achievement>> achievements;
};

class OrderedAchievementManager : public AchievementManager {
public:
    static std::unique_ptr<OrderedAchievementManager> Get(std::string_view key);
    using AchievementManager::AchievementManager;

    // In the group "Ordered<groupName>", chained after the last one made.
    Achievement& MakeNewAchievement(std::string key, std::string description, std::function<bool()> condition,
                                    std::string groupName) override;
};

}  // namespace AchievementSystem
