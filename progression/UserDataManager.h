// The user's lifetime statistics: one UserData record for the process, loaded once and saved in
// full (encrypted preference "UserData") after every change; games, login days, scores, extension
// counters, virtual coins, the tournament ladder's state and a few time stamps. Logins and game
// counts are reported to the achievement manager. A record that does not fully read keeps what did
// read, the stored text is set aside and the rest starts from defaults. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progression/UserData.h"
#include "storage/SettingsObject.h"

class UserDataManager : public SettingsObject<UserDataManager> {
public:
    static constexpr std::string_view UserDataKey = "UserData";

    // Once per run: loads the record and stamps the first login when there is none.
    void Init();
    void LoadData();
    void SaveData();
    // Forgets the stored record and starts a fresh one in memory (not saved).
    void ResetData();
    // The day's login bookkeeping; true on the first start of a new calendar day. A day already
    // counted never counts again, and a clock set back neither adds a day nor breaks the run.
    bool Login();
    // The time days, cool-downs and double experience are judged by: the current local time, or
    // the record's latest stamp when the clock has been set back before it.
    std::int64_t Now() const;

    UserData& Data() { return data; }
    const UserData& Data() const { return data; }

    int GetTotalGames() const { return data.TotalGames; }
    int GetCurrentGames() const { return currentGames; }
    int GetTotalLoginDays() const { return data.TotalLoginDays; }
    int GetContinuousLoginDays() const { return data.ContinuousLoginDays; }
    int GetBestScore() const { return data.BestScore; }
    int GetTotalScore() const { return data.TotalScore; }
    int GetTotalContinues() const { return data.TotalContinues; }
    int GetTotalWin() const { return data.totalWin; }
    int getTournamentTimes() const { return data.tournamentTimes; }
    std::int64_t GetLastShowInterstitialTime() const { return data.lastShowInterstitialTime; }
    // Now minus the first login (local clock).
    std::chrono::milliseconds GetTimeSpanFromInstall() const;

    int GetBestValue(std::string_view key) const { return data.GetBest(key, 0); }
    int GetTotalValue(std::string_view key) const { return data.GetTotal(key, 0); }
    const std::vector<std::string>& ExtensionValueKeys() const { return data.ExtensionValueKeys; }
    std::vector<int> BestExtensionValue() const;
    std::vector<int> TotalExtensionValue() const;
    const std::map<std::string, std::size_t, std::less<>>& AllExtensionValues() const { return data.KeyToValue(); }

    // A negative delta throws std::invalid_argument("Must greater than 0") and changes nothing;
    // 0 does nothing. Each change is saved before the call returns.
    void IncrementGamePlayCount(int delta);
    void IncrementContinueCount(int delta);
    // Only for delta > 0.
    void IncrementTournamentPlayCount(int delta);
    // Once per match finished in first place (the result screen).
    void IncrementTotalWinCount();
    void SetLastShowInterstitialTime();
    // The title's "don't ask again today": stamps the current time (silenced for the rest of its
    // calendar day) or clears the stamp; saved.
    void SilenceStartPromptToday(bool silence);
    // Counts a finished game; true when `score` is a new best.
    bool RegisterScore(int score, int continueCount);
    // True when `param` is the counter's new best (always for a new key).
    bool RegisterParameter(const std::string& key, int param, BestIs bestIs);

    // The coin of `key`, added (and stored with the next save) when missing. The reference stays
    // valid until another coin is added.
    VirtualCoin& GetVirtualCoin(std::string_view key);
    void EarnVirtualCoin(VirtualCoin& coin, int value);
    bool SpendVirtualCoin(VirtualCoin& coin, int value);

    template <class V>
    void Fields(V&) {}

private:
    friend void ReloadProgression();
    void CheckGameAchievements();

    int currentGames = 0;
    UserData data;
};
