// Cold start of the game binary: from spawning the process to its first presented frame, headless
// and in a window (on a private Xvfb display), read from the "first frame presented" line that
// --stats prints. Each iteration is one fresh process; medians come from --benchmark_repetitions.
// A first start makes its data folder (the records' first writes); a later start finds the folder
// an earlier run left, as a player's every start after the first does.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "tests/support/XvfbDisplay.h"

extern char** environ;

namespace {

constexpr double kTargetWindowMs = 200;
constexpr double kTargetHeadlessMs = 50;

enum class DataFolder { Fresh, Kept };

std::string DataDir() {
    return (std::filesystem::temp_directory_path() / ("snowball_startup_" + std::to_string(getpid()))).string();
}

// Milliseconds from spawn to the first presented frame, or a negative value when the line never came.
double ColdStart(std::vector<std::string> args, DataFolder folder) {
    const std::string dataDir = DataDir();
    if (folder == DataFolder::Fresh) std::filesystem::remove_all(dataDir);
    args.insert(args.begin(), SNOWBALL_BINARY);
    for (const char* a : {"--frames", "2", "--seed", "1", "--stats", "--data-dir"}) args.emplace_back(a);
    args.push_back(dataDir);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto spawned = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double ms = -1;
    if (!failed) {
        std::FILE* lines = fdopen(out[0], "r");
        char line[512];
        while (std::fgets(line, sizeof line, lines)) {
            if (ms < 0 && std::string(line).find("first frame presented") != std::string::npos)
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawned).count();
        }
        std::fclose(lines);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(out[0]);
    }
    if (folder == DataFolder::Fresh) std::filesystem::remove_all(dataDir);
    return ms;
}

void Report(benchmark::State& state, std::vector<std::string> args, double target, DataFolder folder) {
    // The kept folder is made by an untimed start before the timed ones.
    std::filesystem::remove_all(DataDir());
    if (folder == DataFolder::Kept && ColdStart(args, folder) < 0)
        return state.SkipWithError("the game never reported its first frame");
    double total = 0;
    for (auto _ : state) {
        const double ms = ColdStart(args, folder);
        if (ms < 0) return state.SkipWithError("the game never reported its first frame");
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
    state.counters["vs_target"] = total / static_cast<double>(state.iterations()) / target;
    std::filesystem::remove_all(DataDir());
}

void BM_ColdStartHeadless(benchmark::State& state) {
    Report(state, {"--headless"}, kTargetHeadlessMs, static_cast<DataFolder>(state.range(0)));
}
BENCHMARK(BM_ColdStartHeadless)->ArgName("later")->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColdStartWindow(benchmark::State& state) {
    static XvfbDisplay display;
    if (!display.ok()) return state.SkipWithError(("no X display: " + display.error()).c_str());
    Report(state, {"--mute"}, kTargetWindowMs, static_cast<DataFolder>(state.range(0)));
}
BENCHMARK(BM_ColdStartWindow)->ArgName("later")->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
