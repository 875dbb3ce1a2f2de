// Costs of the device side on the main thread: a frame sending an analytics event (the JSON-lines
// backend writes on its own thread) against one with the null services and one writing the same
// line itself; a frame in
// which Loom runs 100 queued actions against an idle frame; and heap allocations per steady frame
// with the stand-in banner shown (expected: 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ads/BannerAd.h"
#include "ads/Loom.h"
#include "analytics/TalkingDataManager.h"
#include "bench/AllocationCounter.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/JsonLinesAnalytics.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/json/RecordJson.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace {

std::filesystem::path BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("snowball-bench-device-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct Game {
    std::unique_ptr<engine::Engine> engine;
    engine::bridge::JsonLinesAnalytics* analyticsFile = nullptr;
    explicit Game(bool withAnalyticsFile) {
        engine::Log::SetQuiet(true);
        if (withAnalyticsFile) {
            auto file = std::make_unique<engine::bridge::JsonLinesAnalytics>(BenchDir());
            analyticsFile = file.get();
            engine::bridge::Device::Install(std::move(file));
        }
        engine::EngineOptions o;
        o.headless = true;
        o.sound = false;
        engine = engine::Engine::Create(o).engine;
        Loom::ResetForNewScene();
        Loom::Current();
        engine->scene().CreateGameObject("TalkingDataManager").AddComponent<TalkingDataManager>();
        engine->StepFrames(60);
    }
    ~Game() {
        engine.reset();
        Loom::ResetForNewScene();
        engine::bridge::Device::Reset();
    }
};

const TalkingDataManager::Parameters kParameters{{"skinName", "Panda"}};

// One event per frame, as the game sends them (a few a match), so the writer keeps up.
void BM_FrameWithEvent_ToFileWriterThread(benchmark::State& state) {
    Game game(true);
    TalkingDataManager& analytics = *TalkingDataManager::Instance();
    for (auto _ : state) {
        analytics.trackEvent("GameStart", kParameters);
        game.engine->StepFrames(1);
    }
    state.counters["dropped"] = static_cast<double>(game.analyticsFile->droppedEvents());
}
BENCHMARK(BM_FrameWithEvent_ToFileWriterThread)->Repetitions(5)->ReportAggregatesOnly(true);

// The game's own part of an event: the same frames with the null services.
void BM_FrameWithEvent_NullServices(benchmark::State& state) {
    Game game(false);
    TalkingDataManager& analytics = *TalkingDataManager::Instance();
    for (auto _ : state) {
        analytics.trackEvent("GameStart", kParameters);
        game.engine->StepFrames(1);
    }
}
BENCHMARK(BM_FrameWithEvent_NullServices)->Repetitions(5)->ReportAggregatesOnly(true);

// The reference: the same frames, the event's line built and appended to a file on the main thread.
void BM_Reference_FrameWritingTheLineItself(benchmark::State& state) {
    Game game(false);
    TalkingDataManager& analytics = *TalkingDataManager::Instance();
    std::ofstream out(BenchDir() / "reference.jsonl", std::ios::app);
    for (auto _ : state) {
        analytics.trackEvent("GameStart", kParameters);
        engine::Json line = engine::Json::object();
        line["time"] = 0;
        line["name"] = "GameStart";
        line["label"] = "";
        line["parameters"] = {{"skinName", "Panda"}};
        out << line.dump() << '\n';
        out.flush();
        game.engine->StepFrames(1);
    }
}
BENCHMARK(BM_Reference_FrameWritingTheLineItself)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Frame_Idle(benchmark::State& state) {
    Game game(false);
    long long allocs = 0;
    for (auto _ : state) allocs += bench::CountAllocations([&] { game.engine->StepFrames(1); });
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame_Idle)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Frame_LoomDrains100Actions(benchmark::State& state) {
    Game game(false);
    int sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Loom::QueueOnMainThread([&sum, i] { sum += i; });
        game.engine->StepFrames(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Frame_LoomDrains100Actions)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SteadyFrameWithBanner(benchmark::State& state) {
    engine::bridge::StandInAdSettings s;
    s.loadSeconds = 0;
    engine::bridge::Device::Install(std::make_unique<engine::bridge::StandInAdNetwork>(s));
    Game game(false);
    std::optional<BannerAd> banner(std::in_place, 3, AdPosition::Bottom);
    banner->LoadAd();
    banner->Show();
    // Long enough in real time for the network's answer to the load to arrive and be relayed;
    // then laid out, with every buffer at its size.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) game.engine->StepFrames(1);
    long long allocs = 0;
    for (auto _ : state) allocs += bench::CountAllocations([&] { game.engine->StepFrames(1); });
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    banner.reset();
}
BENCHMARK(BM_SteadyFrameWithBanner);

// The reference: the same widgets as the banner's strip, built by hand, with no advert behind them.
void BM_SteadyFrameWithSameWidgetsNoAdvert(benchmark::State& state) {
    Game game(false);
    engine::Scene& scene = game.engine->scene();
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, "Strip");
    engine::Image& strip = engine::UiFactory::CreateImage(scene, "Strip", canvas.transform(), {540, 84});
    engine::UiFactory::CreateText(scene, "Label", strip.transform(), {520, 70}, "Banner advert (stand-in)", 34);
    strip.gameObject().AddComponent<engine::Button>();
    game.engine->StepFrames(120);
    long long allocs = 0;
    for (auto _ : state) allocs += bench::CountAllocations([&] { game.engine->StepFrames(1); });
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameWithSameWidgetsNoAdvert);

}  // namespace

BENCHMARK_MAIN();
