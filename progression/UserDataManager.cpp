/*
 * Wraps the single user record with operations that change it in memory, save it whole and, for
 * logins and game counts, then let the achievement catalogue check it. Init has to run first, so
 * that later saves write over a loaded record. The count of games in the current run is kept
 * beside the record and is not stored.
 */
#include "progression/UserDataManager.h"

#include <algorithm>
#include <stdexcept>

#include "config/Utils.h"
#include "engine/core/Log.h"
#include "progression/AchievementCatalogue.h"
#include "storage/IOUtility.h"

namespace {
// Rounds down where plain division would round towards zero: -1 ms belongs to day -1, not day 0,
// and an exact multiple needs no correction.
std::int64_t LocalDay(std::int64_t ms) {
    return ms / Utils::DAY_IN_MILLIS - (ms % Utils::DAY_IN_MILLIS < 0 ? 1 : 0);
}
void RequireNotNegative(int delta) {
    if (delta < 0) throw std::invalid_argument("Must greater than 0");
}
}  // namespace

void UserDataManager::Init() {
    if (IsInitialized) return;
    IsInitialized = true;
    LoadData();
    if (data.FirstLoginDate() == DateText::kMinValue) {
        data.SetFirstLoginDate(Utils::CurrentTimeMillis());
        SaveData();
    }
}

void UserDataManager::LoadData() {
    // Starts from defaults so that fields the stored text doesn't supply can't keep values from an
    // earlier load.
    data = UserData{};
    IOUtility::OverwriteEncryptedObject(UserDataKey, data);
}

void UserDataManager::SaveData() { IOUtility::SaveEncryptedObject(UserDataKey, data); }

void UserDataManager::ResetData() {
    IOUtility::DeleteEncryptedKey(UserDataKey);
    data = UserData{};
}

std::int64_t UserDataManager::Now() const { return std::max(Utils::CurrentTimeMillis(), data.LatestStamp()); }

bool UserDataManager::Login() {
    const std::int64_t now = Now();
    // Compares calendar days, not elapsed hours: from Monday 23:50 to Tuesday 00:10 is 1 and
    // extends the run, while Monday to Thursday is 3 and restarts it at 1. Now is never before the
    // last login, so the difference can't be negative.
    const std::int64_t days = LocalDay(now) - LocalDay(data.LastLoginDate());
    const bool newDay = days >= 1;
    if (newDay) {
        data.TotalLoginDays += 1;
        data.ContinuousLoginDays = days == 1 ? data.ContinuousLoginDays + 1 : 1;
    }
    // Stamped on same-day logins too; using now keeps the stamp from moving back with the clock.
    data.SetLastLoginDate(now);
    SaveData();
    User::AchievementCatalogue::Instance().CheckLoginAchievements();
    return newDay;
}

std::chrono::milliseconds UserDataManager::GetTimeSpanFromInstall() const {
    return std::chrono::milliseconds(Utils::CurrentTimeMillis() - data.FirstLoginDate());
}

std::vector<int> UserDataManager::BestExtensionValue() const {
    std::vector<int> out;
    for (const auto& v : data.ExtensionValues) out.push_back(v.Best);
    return out;
}

std::vector<int> UserDataManager::TotalExtensionValue() const {
    std::vector<int> out;
    for (const auto& v : data.ExtensionValues) out.push_back(v.Total);
    return out;
}

void UserDataManager::CheckGameAchievements() { User::AchievementCatalogue::Instance().CheckGameAchievements(); }

void UserDataManager::IncrementGamePlayCount(int delta) {
    // Checked before anything is touched, so a throw leaves both counters and the stored record as
    // they were.
    RequireNotNegative(delta);
    if (delta == 0) return;
    currentGames += delta;
    data.TotalGames += delta;
    SaveData();
    CheckGameAchievements();
}

void UserDataManager::IncrementContinueCount(int delta) {
    RequireNotNegative(delta);
    if (delta == 0) return;
    data.TotalContinues += delta;
    SaveData();
    CheckGameAchievements();
}

void UserDataManager::IncrementTournamentPlayCount(int delta) {
    // Unlike the two increments above, a negative delta is ignored here rather than thrown.
    if (delta <= 0) return;
    data.tournamentTimes += delta;
    SaveData();
    CheckGameAchievements();
}

void UserDataManager::IncrementTotalWinCount() {
    data.totalWin += 1;
    SaveData();
}

void UserDataManager::SetLastShowInterstitialTime() {
    data.lastShowInterstitialTime = Now();
    SaveData();
}

void UserDataManager::SilenceStartPromptToday(bool silence) {
    data.startGameNotPromptTime = silence ? Utils::CurrentTimeMillis() : 0;
    SaveData();
}

bool UserDataManager::RegisterScore(int score, int continueCount) {
    currentGames += 1;
    data.TotalGames += 1;
    // Equalling the best doesn't count as a new one: with 900 stored, 900 returns false and 901
    // returns true.
    const bool best = score > data.BestScore;
    if (best) data.BestScore = score;
    data.TotalScore += score;
    if (continueCount > 0) data.TotalContinues += continueCount;
    SaveData();
    CheckGameAchievements();
    return best;
}

bool UserDataManager::RegisterParameter(const std::string& key, int param, BestIs bestIs) {
    // A new key takes its first value as both Best and Total. Starting from 0 instead would leave
    // a Least counter that no positive value could beat.
    bool better = true;
    if (ExtensionValue* counter = data[key])
        better = counter->RegisterNewParam(param, bestIs);
    else
        data.AddValue(key, ExtensionValue{param, param});
    SaveData();
    CheckGameAchievements();
    return better;
}

VirtualCoin& UserDataManager::GetVirtualCoin(std::string_view key) {
    for (VirtualCoin& coin : data.VirtualCoins)
        if (coin.key == key) return coin;
    return data.VirtualCoins.emplace_back(std::string(key));
}

// The coin must be a reference from GetVirtualCoin, because the save writes the record's own list
// and a changed copy would be lost.
void UserDataManager::EarnVirtualCoin(VirtualCoin& coin, int value) {
    coin.EarnVirtualCoin(value);
    SaveData();
}

bool UserDataManager::SpendVirtualCoin(VirtualCoin& coin, int value) {
    // A refused spend leaves the balance alone, so nothing is written.
    if (!coin.SpendVirtualCoin(value)) return false;
    SaveData();
    return true;
}
