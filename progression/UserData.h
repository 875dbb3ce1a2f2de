// The player's lifetime statistics record, stored as one encrypted preference entry "UserData", and
// its parts: named extension counters (best and total), virtual coins. The JSON members are the
// field names below, in this order. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Subject.h"
#include "progression/DateText.h"

enum class BestIs : std::int32_t { Highest = 0, Least = 1 };

struct ExtensionValue {
    int Best = 0;
    int Total = 0;

    // Adds `value` to Total; a better value (by `bestIs`) replaces Best and returns true.
    bool RegisterNewParam(int value, BestIs bestIs);

    template <class V>
    void Fields(V& v) {
        v("Best", Best)("Total", Total);
    }
};

struct VirtualCoin {
    std::string key;
    std::int64_t accumulation = 0;  // ever earned
    std::int64_t current = 0;       // balance

    VirtualCoin() = default;
    explicit VirtualCoin(std::string key) : key(std::move(key)) {}

    // Only for value > 0.
    void EarnVirtualCoin(int value);
    // Only when 0 < value <= current; false changes nothing.
    bool SpendVirtualCoin(int value);
    // Raised after every change of the balance (not stored).
    engine::Observable<> OnChanged() { return changed->AsObservable(); }

    template <class V>
    void Fields(V& v) {
        v("key", key)("accumulation", accumulation)("current", current);
    }

private:
    std::shared_ptr<engine::Subject<>> changed = std::make_shared<engine::Subject<>>();
};

struct UserData {
    int TotalGames = 0;
    int TotalLoginDays = 0;
    int ContinuousLoginDays = 0;
    std::string firstLongDateString = DateText::MinValueText();
    std::string lastLongDateString = DateText::MinValueText();
    int BestScore = 0;
    int TotalScore = 0;
    int TotalContinues = 0;
    std::vector<std::string> ExtensionValueKeys;
    std::vector<ExtensionValue> ExtensionValues;
    std::vector<VirtualCoin> VirtualCoins;
    int tournamentTimes = 0;
    int currentTournamentLevel = 0;
    std::int64_t lastTournamentLevelSuccessTime = 0;
    std::int64_t tournamentResetCDTime = 0;
    std::int64_t tournamentDoubleExpStartTime = 0;
    int tournamentBonus = 0;
    std::int64_t startGameNotPromptTime = 0;
    std::int64_t lastShowInterstitialTime = 0;
    int totalWin = 0;

    // The stamps as local milliseconds; DateText::kMinValue for "never" and for a text that does
    // not read (which is logged once per text and otherwise left as it is).
    std::int64_t FirstLoginDate() const { return ReadDate(firstLongDateString); }
    std::int64_t LastLoginDate() const { return ReadDate(lastLongDateString); }
    void SetFirstLoginDate(std::int64_t localMillis) { firstLongDateString = DateText::Format(localMillis); }
    void SetLastLoginDate(std::int64_t localMillis) { lastLongDateString = DateText::Format(localMillis); }
    // The latest moment any stamp of the record holds (the last login, the ladder's, the double
    // experience's, the title's and the advert's); DateText::kMinValue when none is set.
    std::int64_t LatestStamp() const;

    // The counters by name, built from the two lists on first use.
    const std::map<std::string, std::size_t, std::less<>>& KeyToValue() const;
    const std::vector<std::string>& Keys() const { return ExtensionValueKeys; }
    const std::vector<ExtensionValue>& Values() const { return ExtensionValues; }
    // The counter of `key`, or none.
    ExtensionValue* operator[](std::string_view key);
    const ExtensionValue* operator[](std::string_view key) const;
    // Callers add only keys not yet present.
    void AddValue(std::string key, ExtensionValue value);
    bool HasKey(std::string_view key) const { return KeyToValue().contains(key); }
    int GetBest(std::string_view key, int defaultValue) const;
    int GetTotal(std::string_view key, int defaultValue) const;

    template <class V>
    void Fields(V& v) {
        v("TotalGames", TotalGames)("TotalLoginDays", TotalLoginDays)("ContinuousLoginDays", ContinuousLoginDays)(
            "firstLongDateString", firstLongDateString)("lastLongDateString", lastLongDateString)("BestScore", BestScore)(
            "TotalScore", TotalScore)("TotalContinues", TotalContinues)("ExtensionValueKeys", ExtensionValueKeys)(
            "ExtensionValues", ExtensionValues)("VirtualCoins", VirtualCoins)("tournamentTimes", tournamentTimes)(
            "currentTournamentLevel", currentTournamentLevel)("lastTournamentLevelSuccessTime",
                                                               lastTournamentLevelSuccessTime)(
            "tournamentResetCDTime", tournamentResetCDTime)("tournamentDoubleExpStartTime", tournamentDoubleExpStartTime)(
            "tournamentBonus", tournamentBonus)("startGameNotPromptTime", startGameNotPromptTime)(
            "lastShowInterstitialTime", lastShowInterstitialTime)("totalWin", totalWin);
        keyToValue.reset();  // a read may have replaced the lists
    }

private:
    static std::int64_t ReadDate(const std::string& text);
    mutable std::shared_ptr<std::map<std::string, std::size_t, std::less<>>> keyToValue;
};
