// Fifty whole headless matches in one process (the unattended mode, seeded): resident memory at the
// start (scene built), its peak and at the end, and the object registry after the fifth and after
// the fiftieth match. Flat means the end is within a few per cent of the figure after the first
// matches, and the registry no larger than its size once the pools have filled.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/GameRun.h"
#include "engine/scene/Object.h"

namespace {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
double StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return -1;
}

void BM_FiftyMatchesMemory(benchmark::State& state) {
    for (auto _ : state) {
        bench::Game game(true, 11);
        const double start = StatusKb("VmRSS");
        double afterFifth = 0, slotsAfterFifth = 0;
        for (int match = 1; match <= 50; ++match) {
            if (!game.PlayToTitle()) return state.SkipWithError("a match never came back to the title");
            if (match == 5) {
                afterFifth = StatusKb("VmRSS");
                slotsAfterFifth = static_cast<double>(engine::Object::slotCount());
            }
        }
        state.counters["rss start MB"] = start / 1024;
        state.counters["rss after 5 MB"] = afterFifth / 1024;
        state.counters["rss peak MB"] = StatusKb("VmHWM") / 1024;
        state.counters["rss end MB"] = StatusKb("VmRSS") / 1024;
        state.counters["end/after 5"] = StatusKb("VmRSS") / afterFifth;
        state.counters["slots after 5"] = slotsAfterFifth;
        state.counters["slots after 50"] = static_cast<double>(engine::Object::slotCount());
        state.counters["game s"] = engine::Time::timeAsDouble();
    }
}
BENCHMARK(BM_FiftyMatchesMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
