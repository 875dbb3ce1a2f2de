/*
 * Builds event names by joining strings, with no shared state, so each result depends on its
 * arguments alone; a won match at level 3 gives "Tournament3_Win", and without a level the name is
 * plain "Win".
 */
#include "config/AnalyticsEvents.h"

namespace {
// Tests whether a level is present, not its value, so level 0 still gives "Tournament0_".
std::string TournamentPrefix(std::optional<int> level) { return level ? "Tournament" + std::to_string(*level) + "_" : ""; }
}  // namespace

std::string AnalyticsEvents::GameStart(bool tournament) { return tournament ? "Tournament_GameStart" : "GameStart"; }
std::string AnalyticsEvents::GameOver(std::optional<int> level) { return TournamentPrefix(level) + "GameOver"; }
std::string AnalyticsEvents::WinOrFail(bool won, std::optional<int> level) {
    return TournamentPrefix(level) + (won ? "Win" : "Fail");
}
std::string AnalyticsEvents::TournamentStartGame(int level) { return "TournamentStartGame_" + std::to_string(level); }
std::string AnalyticsEvents::CommentClick(const std::string& answer) { return "commentClick_" + answer; }
std::string AnalyticsEvents::ClickReward(const std::string& source) { return "ClickReward_" + source; }
