// The user's lifetime statistics record, created on first use and kept for the process. This is the
// part the match rules need (total games); the remaining figures and the encrypted storage of the
// record complete it later.
#pragma once

struct UserData {
    int TotalGames = 0;
    int currentGames = 0;
    int totalWin = 0;
    long long lastShowInterstitialTime = 0;  // local milliseconds; 0 = never
};

class UserDataManager {
public:
    static UserDataManager& Instance();

    UserData& Data() { return data_; }
    int GetTotalGames() const { return data_.TotalGames; }
    int GetCurrentGames() const { return data_.currentGames; }
    int GetTotalWin() const { return data_.totalWin; }
    long long GetLastShowInterstitialTime() const { return data_.lastShowInterstitialTime; }
    // Now, in local milliseconds.
    void SetLastShowInterstitialTime();
    // A negative delta is a programming error; 0 does nothing.
    void IncrementGamePlayCount(int delta);

private:
    UserData data_;
};
