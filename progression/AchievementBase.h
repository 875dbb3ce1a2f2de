// The asset achievement model (AchievementBase and its kinds): achievements authored as data (a
// threshold on a statistic of UserDataManager, or an item bought with a virtual coin), identified
// by key texts such as "TotalGames_GTE_10", and the wrapper whose answers come from a coded
// achievement (AchievementSystem::Achievement). Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "progression/Calculator.h"

struct VirtualCoin;
namespace AchievementSystem {
class Achievement;
}

namespace User {

enum class AchievementType : std::int32_t {
    TotalGames = 2,
    TotalLoginDays = 12,
    ContinuousLoginDays = 13,
    BestScore = 21,
    TotalScore = 22,
    TotalContinueTimes = 32,
    BestExtensionParam = 101,
    TotalExtensionParam = 102,
    TournamentTimes = 200,
};
// The member's name, "" for a value outside the enumeration.
std::string_view AchievementTypeName(AchievementType type);

class AchievementBase {
public:
    virtual ~AchievementBase() = default;

    virtual std::string GetKey(bool refresh) = 0;
    virtual std::string GetDescription() const;
    virtual bool IsUnlocked() const { return isUnlocked; }
    virtual bool IsCompleted(int value, std::string_view key) const = 0;
    virtual std::string GetRatioText() const = 0;
    virtual float GetRatio() const = 0;
    void Lock() { isUnlocked = false; }
    void Unlock() { isUnlocked = true; }

    const std::string& ParamName() const { return paramName; }
    void SetParamName(std::string name) { paramName = std::move(name); }
    int Value() const { return value; }
    void SetValue(int v) { value = v; }

    std::string howToUnlockText;

protected:
    std::string key;  // cached
    std::string paramName;
    int value = 0;
    bool isUnlocked = false;
};

// A threshold on one statistic.
class StatisticAchievement : public AchievementBase {
public:
    StatisticAchievement(AchievementType type, CompareOperation compare, int value, std::string paramName = {});

    AchievementType Type() const { return type; }
    CompareOperation Compare() const { return compare; }

    std::string GetKey(bool refresh) override;
    std::string GetDescription() const override;
    // The statistic `type` reads, now; -1 for a type outside the enumeration.
    int GetCurrentValue(AchievementType type) const;
    bool IsCompleted(int value, std::string_view key) const override;
    std::string GetRatioText() const override;
    float GetRatio() const override;

    bool operator==(const StatisticAchievement& other) const {
        return type == other.type && compare == other.compare && value == other.value;
    }
    std::size_t Hash() const {
        return static_cast<std::size_t>(static_cast<int>(type) ^ static_cast<int>(compare) ^ value);
    }

private:
    std::string BuildKey() const;
    AchievementType type;
    CompareOperation compare = CompareOperation::GreaterThanOrEqualTo;
};

// An item bought with a virtual coin: paramName is the coin, value the price.
class PayCoinAchievement : public AchievementBase {
public:
    PayCoinAchievement(std::string itemName, std::string coinKey, int price);

    const std::string& ItemName() const { return itemName; }
    VirtualCoin& TargetCoin();

    std::string GetKey(bool refresh) override;
    std::string GetDescription() const override { return std::to_string(value); }
    bool IsCompleted(int, std::string_view) const override { return false; }
    std::string GetRatioText() const override;
    float GetRatio() const override;

private:
    std::int64_t Balance() const;
    std::string itemName;
};

// Answers for a coded achievement connected at run time; with none connected it is locked and empty.
class AchievementWrapper : public AchievementBase {
public:
    AchievementSystem::Achievement* NewAchievement = nullptr;

    std::string GetKey(bool refresh) override;
    std::string GetDescription() const override;
    bool IsUnlocked() const override;
    bool IsCompleted(int, std::string_view) const override { return false; }
    std::string GetRatioText() const override;
    float GetRatio() const override;
};

}  // namespace User
