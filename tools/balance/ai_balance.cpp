// The balancing run: N headless matches per AI family and difficulty level with the autoplay
// player, and one table row per family and level (the player's win rate and average place, match
// length, knock-outs per match, how often opponents fall without being hit).
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/balance/MatchRunner.h"

namespace {

// Sums over the matches of one table row; Print turns them into averages and percentages.
struct Row {
    int matches = 0, finished = 0, wins = 0, placeSum = 0, kills = 0, opponentFalls = 0, unhitFalls = 0;
    double seconds = 0;
};

// One runner plays all the matches of a row in turn, so the seed is set once and later matches
// continue from the engine state the earlier ones left.
Row Play(AiFamily family, int level, int matches, std::uint64_t seed) {
    balance::MatchRunner runner(family, level, seed);
    Row row;
    for (int i = 0; i < matches; ++i) {
        const balance::MatchFigures m = runner.PlayMatch();
        ++row.matches;
        // Matches that hit the time limit, or ended without a place for the player, stay out of
        // the sums, so they don't distort the averages.
        if (!m.finished || m.place == 0) continue;
        ++row.finished;
        row.wins += m.playerWon ? 1 : 0;
        row.placeSum += m.place;
        row.seconds += m.seconds;
        row.kills += m.kills;
        row.opponentFalls += m.opponentFalls;
        row.unhitFalls += m.unhitFalls;
    }
    return row;
}

void Print(const char* family, int level, const Row& r) {
    // A divisor of 1 avoids dividing by zero when nothing finished; the sums are then 0 too, and
    // the row shows zeros.
    const double n = r.finished > 0 ? r.finished : 1;
    // Unhit falls are a share of opponent falls, not of matches: 10 unhit out of 40 falls prints
    // 25%.
    const double falls = r.opponentFalls > 0 ? r.opponentFalls : 1;
    std::printf("| %-8s | %5s | %7d | %9.0f%% | %9.2f | %9.1f | %11.2f | %10.0f%% |\n", family,
                level < 0 ? "-" : std::to_string(level).c_str(), r.finished, 100.0 * r.wins / n, r.placeSum / n,
                r.seconds / n, r.kills / n, 100.0 * r.unhitFalls / falls);
    // Shows each row as soon as its matches are done, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Runs headless matches per AI family and difficulty level and prints a balance table"};
    int matches = 50;
    std::uint64_t seed = 1;
    std::vector<int> levels{0, 1, 2, 3, 4};
    bool steering = true;
    cli.add_option("-n,--matches", matches, "Matches per row")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "Seed of the shared random generator for every row");
    cli.add_option("--levels", levels, "Difficulty levels of the state-machine family")->check(CLI::Range(0, 4));
    // The leading ! makes this a negated flag: passing --no-steering stores false.
    cli.add_flag("!--no-steering", steering, "Leave out the steering family's row");
    CLI11_PARSE(cli, argc, argv);

    std::printf("| family   | level | matches | player won | avg place | match (s) | kills/match | unhit falls |\n");
    std::printf("|----------|-------|---------|------------|-----------|-----------|-------------|-------------|\n");
    // Each row gets a new runner with the same seed, so rows start from the same random state.
    for (int level : levels) Print("fsm", level, Play(AiFamily::StateMachine, level, matches, seed));
    // The steering row runs at level 0, while the -1 given to Print only makes the level column
    // show a dash.
    if (steering) Print("steering", -1, Play(AiFamily::Steering, 0, matches, seed));
    return 0;
}
