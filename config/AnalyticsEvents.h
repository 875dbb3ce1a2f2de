// The names of the analytics events that depend on the match or on an answer, built in one place
// so every sender and the analytics tests agree on them. Any thread.
#pragma once

#include <optional>
#include <string>

struct AnalyticsEvents {
    // "GameStart", or "Tournament_GameStart" in a ladder match.
    static std::string GameStart(bool tournament);
    // "GameOver", "Win" and "Fail", prefixed "Tournament<level>_" in a ladder match.
    static std::string GameOver(std::optional<int> tournamentLevel);
    static std::string WinOrFail(bool won, std::optional<int> tournamentLevel);
    static std::string TournamentStartGame(int level);
    static std::string CommentClick(const std::string& answer);
    static std::string ClickReward(const std::string& source);
};
