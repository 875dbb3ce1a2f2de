// The balancing runs, headless, each profile in a scratch data folder of its own.
//
// Table mode (no --policy): N matches per AI family and difficulty level with the autoplay bot and
// no configuration, one row per family and level (the player's win rate and average place, match
// length, knock-outs per match, how often opponents fall without being hit).
//
// Session mode (--policy bot|newcomer): fresh profiles played through their first games as the
// installed game plays them offline (the shipped configuration: free revival, tutorial, the
// newcomer's ramp), by the bot or by the bot with a newcomer's handicap, and a summary over all
// games and per game of the session: win rate, survival and match lengths, revivals.
#include <CLI/CLI.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/RecordJson.h"
#include "tools/balance/MatchRunner.h"

namespace {

// Totals of one table row. matches counts every match played, while the other members are summed
// over finished matches alone.
struct Row {
    int matches = 0, finished = 0, wins = 0, placeSum = 0, kills = 0, opponentFalls = 0, unhitFalls = 0;
    double seconds = 0;
};

// Plays the whole row with one runner, so the seed is given once and the matches follow one
// another from it.
Row Play(AiFamily family, int level, int matches, std::uint64_t seed) {
    balance::MatchRunner runner(family, level, seed);
    Row row;
    for (int i = 0; i < matches; ++i) {
        const balance::MatchFigures m = runner.PlayMatch();
        ++row.matches;
        // A match without a result or a place adds to matches alone. Of 50 matches with 2 cut off,
        // the averages are taken over 48, and 48 is the number Print shows.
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
    // With no finished match every sum is zero, so dividing by 1 prints a row of zeros instead of
    // dividing by zero.
    const double n = r.finished > 0 ? r.finished : 1;
    // The last column is a share of the opponents' falls, not of the matches: 30 unhit falls out
    // of 120 print as 25%.
    const double falls = r.opponentFalls > 0 ? r.opponentFalls : 1;
    // A negative level stands for a family without levels and prints as "-". The temporary string
    // behind c_str() lives until the printf call is over.
    std::printf("| %-8s | %5s | %7d | %9.0f%% | %9.2f | %9.1f | %11.2f | %10.0f%% |\n", family,
                level < 0 ? "-" : std::to_string(level).c_str(), r.finished, 100.0 * r.wins / n, r.placeSum / n,
                r.seconds / n, r.kills / n, 100.0 * r.unhitFalls / falls);
    // Shows each row as soon as it is ready, also when the output goes to a file or a pipe.
    std::fflush(stdout);
}

// One game of a session, as a child process reports it to the parent (one line of text).
struct Game {
    int session = 0, index = 0;  // index: 0 = the profile's first game
    bool won = false;
    double survival = 0, match = 0;
    int revivalsUsed = 0, revivalsSaved = 0;
};

// Seven fields separated by spaces, in the order Parse reads them; change both together. The
// newline marks the end of a game for RunSessions, so the text must fit the buffer with it.
std::string Line(const Game& g) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %d %.4f %.4f %d %d\n", g.session, g.index, g.won ? 1 : 0, g.survival,
                  g.match, g.revivalsUsed, g.revivalsSaved);
    return text;
}

// The reverse of Line. A missing or malformed field gives false, and g may then be partly filled,
// so the caller must drop it.
bool Parse(const std::string& line, Game& g) {
    std::istringstream in(line);
    int won = 0;
    in >> g.session >> g.index >> won >> g.survival >> g.match >> g.revivalsUsed >> g.revivalsSaved;
    g.won = won != 0;
    return !in.fail();
}

// sessions and games describe the whole run, not one process's share. runner.seed is the seed of
// session 0.
struct SessionOptions {
    balance::RunnerOptions runner;
    int sessions = 200, games = 5;
};

// Plays sessions first, first + step, … below `end`; writes each game's line to `out`.
void PlaySessions(const SessionOptions& o, int first, int step, int out) {
    engine::Log::SetQuiet(true);
    // The stride splits the sessions without any coordination: with 3 jobs and 10 sessions, the
    // child starting at 1 plays 1, 4 and 7.
    for (int s = first; s < o.sessions; s += step) {
        balance::RunnerOptions runner = o.runner;
        // The seed depends on the session number and not on the process, so with a base seed of 1
        // session 7 gets seed 8 whatever the number of jobs.
        runner.seed = o.runner.seed + static_cast<std::uint64_t>(s);
        // One runner per session, kept for all its games, so that game i follows the earlier games
        // of the same session.
        balance::MatchRunner play(runner);
        for (int i = 0; i < o.games; ++i) {
            const balance::MatchFigures m = play.PlayMatch();
            // A match cut off by the time limit counts what was played of it.
            const double survival = m.place != 0 ? m.seconds : m.matchSeconds;
            const std::string line = Line({s, i, m.playerWon, survival, m.matchSeconds, m.revivalsUsed, m.revivalsSaved});
            // The children share one pipe. A single write this short is atomic on a pipe, so lines
            // from different children can't mix; splitting it into several writes would lose that.
            if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
        }
    }
}

// Forks `jobs` children that share the sessions out; the games they report, in any order.
std::vector<Game> RunSessions(const SessionOptions& o, int jobs) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<pid_t> children;
    for (int j = 0; j < jobs; ++j) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The child only writes, so it gives up its copy of the read end.
            close(fds[0]);
            PlaySessions(o, j, jobs, fds[1]);
            close(fds[1]);
            // Ends the child here, without returning into the parent's code and without flushing
            // the stdio buffers it inherited.
            _exit(0);
        }
        if (pid > 0) children.push_back(pid);
    }
    // The parent must drop its own write end before reading: read reports the end of the data once
    // no process holds one, and the loop below would otherwise wait forever.
    close(fds[1]);
    std::vector<Game> games;
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        // A read can stop in the middle of a line. The unfinished tail stays in pending until a
        // later read completes it.
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            Game g;
            if (Parse(pending.substr(0, eol), g)) games.push_back(g);
        }
        // Progress goes to stderr, which keeps stdout clean for the table or the JSON.
        std::fprintf(stderr, "\r%zu of %d games", games.size(), o.sessions * o.games);
    }
    std::fprintf(stderr, "\n");
    close(fds[0]);
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit if
    // the parent waited first.
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    return games;
}

// The value below which a share `q` of the sorted values lies (nearest rank).
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 5 values and q = 0.5 the rank is ceil(2.5) = 3, the third smallest. For 4 values it is
    // 2, the lower of the middle pair; nothing is averaged.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    // Ranks count from 1. The clamp keeps q = 0 from giving rank 0, where subtracting 1 would wrap
    // around.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Rounded to `decimals` places (dividing by a power of ten gives the double nearest the decimal).
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// Used for the whole run and for each game of the session, so both carry the same members. An
// empty list gives zeros.
engine::Json Summary(const std::vector<Game>& games) {
    std::vector<double> survival, match;
    int wins = 0, used = 0, saved = 0;
    for (const Game& g : games) {
        survival.push_back(g.survival);
        match.push_back(g.match);
        wins += g.won ? 1 : 0;
        used += g.revivalsUsed;
        saved += g.revivalsSaved;
    }
    engine::Json j;
    j["games"] = games.size();
    j["win_rate"] = Round(games.empty() ? 0 : static_cast<double>(wins) / static_cast<double>(games.size()), 3);
    j["survival_median_s"] = Round(Quantile(survival, 0.5), 1);
    j["survival_p10_s"] = Round(Quantile(survival, 0.1), 1);
    j["match_median_s"] = Round(Quantile(match, 0.5), 1);
    j["match_p90_s"] = Round(Quantile(match, 0.9), 1);
    j["revivals_used"] = used;
    j["revivals_saved"] = saved;
    return j;
}

engine::Json Report(const SessionOptions& o, const std::string& policy, const std::vector<Game>& games) {
    engine::Json j;
    j["policy"] = policy;
    j["sessions"] = o.sessions;
    j["games_per_session"] = o.games;
    j["seed"] = o.runner.seed;
    // Puts the overall figures next to the run's settings at the top level, where PrintTable reads
    // them for its "all" row.
    j.update(Summary(games));
    std::map<int, bool> sessionWon;
    // A session counts as won once any of its games was. Missing entries start as false, and the
    // order in which games arrived doesn't matter.
    for (const Game& g : games) sessionWon[g.session] = sessionWon[g.session] || g.won;
    const auto winning = std::count_if(sessionWon.begin(), sessionWon.end(), [](const auto& s) { return s.second; });
    j["sessions_with_a_win"] = Round(sessionWon.empty() ? 0 : static_cast<double>(winning) / static_cast<double>(sessionWon.size()), 3);
    engine::Json perGame = engine::Json::array();
    for (int i = 0; i < o.games; ++i) {
        std::vector<Game> these;
        // Games arrive in any order from the children, so they are picked by their index and not
        // by position.
        std::copy_if(games.begin(), games.end(), std::back_inserter(these), [i](const Game& g) { return g.index == i; });
        engine::Json row;
        row["game"] = i + 1;
        row.update(Summary(these));
        perGame.push_back(row);
    }
    j["per_game"] = perGame;
    return j;
}

void PrintTable(const engine::Json& report) {
    std::printf("%s: %d sessions of %d games, seed %llu; sessions with a win %.0f%%\n",
                report["policy"].get<std::string>().c_str(), report["sessions"].get<int>(),
                report["games_per_session"].get<int>(), report["seed"].get<unsigned long long>(),
                100 * report["sessions_with_a_win"].get<double>());
    std::printf("| game | won  | survival median | p10    | match median | p90    | revivals used | saved |\n");
    std::printf("|------|------|-----------------|--------|--------------|--------|---------------|-------|\n");
    // Takes a per-game entry or the report itself, since both hold the members that Summary
    // writes.
    auto row = [](const std::string& name, const engine::Json& r) {
        std::printf("| %-4s | %3.0f%% | %13.1f s | %4.1f s | %10.1f s | %4.1f s | %13d | %5d |\n", name.c_str(),
                    100 * r["win_rate"].get<double>(), r["survival_median_s"].get<double>(),
                    r["survival_p10_s"].get<double>(), r["match_median_s"].get<double>(), r["match_p90_s"].get<double>(),
                    r["revivals_used"].get<int>(), r["revivals_saved"].get<int>());
    };
    for (const engine::Json& g : report["per_game"]) row(std::to_string(g["game"].get<int>()), g);
    row("all", report);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Balancing runs: a table per AI family and level, or sessions of fresh profiles (--policy)"};
    int matches = 50;
    std::uint64_t seed = 1;
    std::vector<int> levels{0, 1, 2, 3, 4};
    bool steering = true;
    cli.add_option("-n,--matches", matches, "Table mode: matches per row")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "Seed of the shared random generator (of every row; of the first session)");
    cli.add_option("--levels", levels, "Table mode: difficulty levels of the state-machine family")->check(CLI::Range(0, 4));
    // The leading "!" makes the flag store false in steering, so the row is there unless the flag
    // is given.
    cli.add_flag("!--no-steering", steering, "Table mode: leave out the steering family's row");

    std::string policy;
    SessionOptions o;
    // A level of -1 means the option was not given; the range check keeps users from passing it.
    int level = -1, jobs = 1;
    bool json = false, noConfig = false;
    // A reference into the runner's options, so the handicap options below write straight to what
    // the sessions use.
    content::BotHandicap& h = o.runner.handicap;
    cli.add_option("--policy", policy, "Session mode: bot (perfect information, every frame) or newcomer")
        ->check(CLI::IsMember({"bot", "newcomer"}));
    cli.add_option("--sessions", o.sessions, "Session mode: fresh profiles played")->check(CLI::PositiveNumber);
    cli.add_option("--games-per-session", o.games, "Session mode: first games of each profile")->check(CLI::PositiveNumber);
    cli.add_option("--level", level, "Session mode: the usual difficulty level (default: the game's)")->check(CLI::Range(0, 4));
    cli.add_flag("--no-config", noConfig, "Session mode: play without a configuration, as the game did offline before it shipped one");
    cli.add_option("-j,--jobs", jobs, "Session mode: processes sharing the sessions")->check(CLI::Range(1, 16));
    cli.add_flag("--json", json, "Session mode: print the summary as JSON");
    // The newcomer preset; each figure can be changed.
    auto* reaction = cli.add_option("--reaction", h.reactionSeconds, "Newcomer: seconds between fresh decisions")->check(CLI::NonNegativeNumber);
    auto* aim = cli.add_option("--aim-error", h.aimErrorDegrees, "Newcomer: aim error, ± degrees")->check(CLI::Range(0.0, 180.0));
    auto* edge = cli.add_option("--edge-awareness", h.edgeAwareness, "Newcomer: chance a decision heeds the edge")->check(CLI::Range(0.0, 1.0));
    auto* rate = cli.add_option("--shot-rate", h.shotsPerSecond, "Newcomer: most shots a second (0 = no limit)")->check(CLI::NonNegativeNumber);
    auto* speed = cli.add_option("--speed", h.speed, "Newcomer: share of full steering")->check(CLI::Range(0.0, 1.0));
    CLI11_PARSE(cli, argc, argv);

    if (policy.empty()) {
        std::printf("| family   | level | matches | player won | avg place | match (s) | kills/match | unhit falls |\n");
        std::printf("|----------|-------|---------|------------|-----------|-----------|-------------|-------------|\n");
        for (int l : levels) Print("fsm", l, Play(AiFamily::StateMachine, l, matches, seed));
        // The family has no levels: the runner gets 0 and the table shows "-".
        if (steering) Print("steering", -1, Play(AiFamily::Steering, 0, matches, seed));
        return 0;
    }

    if (policy == "newcomer") {
        const content::BotHandicap preset = content::NewcomerHandicap();
        // An option tests true when it was given on the command line, so the preset fills in just
        // the others: with --speed 0.5 the speed stays 0.5 and the rest comes from the preset.
        if (!*reaction) h.reactionSeconds = preset.reactionSeconds;
        if (!*aim) h.aimErrorDegrees = preset.aimErrorDegrees;
        if (!*edge) h.edgeAwareness = preset.edgeAwareness;
        if (!*rate) h.shotsPerSecond = preset.shotsPerSecond;
        if (!*speed) h.speed = preset.speed;
    }
    o.runner.seed = seed;
    o.runner.offlineConfig = !noConfig;
    // Without --level the runner's own default stays in place.
    if (level >= 0) o.runner.level = level;
    const engine::Json report = Report(o, policy, RunSessions(o, jobs));
    if (json)
        std::printf("%s\n", report.dump(2).c_str());
    else
        PrintTable(report);
    return 0;
}
