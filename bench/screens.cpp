// A frame of the in-game display, of the result screen, of the skin screen (its row of 3D
// figures) and of the matching screen with every row and its contestant's figure open, in the whole game headless: the UI's share of the frame (layout, pointer routing,
// drawing every canvas into the 2D list), timed in place by two hooks that bracket the UI phase,
// with its heap allocations and the frame's draw calls, 2D quads and figure pieces. The reference
// in the same run is the UI phase of the title screen (a screen that does not change), so the
// ratios show what the changing HUD, the counting result and the figures cost on top of a still
// screen; the skin screen with its figures put away is the reference for what the figures cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "arena/Model.h"
#include "bench/GameRun.h"
#include "content/GameScene.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/render/Graphics.h"
#include "flow/StateManager.h"
#include "screens/MatchingUI.h"
#include "screens/SkinUI.h"

namespace {

using S = StateManager;


enum class Screen { Title, Hud, Result, Skins, SkinsWithoutFigures, Matching };

struct Game {
    std::unique_ptr<engine::Engine> engine;
    bench::FixedStepMeter meter;  // attached to the UI phase: one run per frame

    explicit Game(Screen screen) {
        engine::Log::SetQuiet(true);
        engine::EngineOptions options;
        options.seed = 4;
        options.width = 1080;
        options.height = 1920;
        engine = engine::Engine::Create(options).engine;
        content::SceneOptions scene;
        // The autoplay bot plays the HUD's match; the result screen is measured without it, so
        // nobody taps its continue button.
        scene.autoplay = screen == Screen::Hud;
        content::BuildGameScene(engine->scene(), scene);
        meter.AttachTo(engine->app(), engine::Phase::UI, engine::Phase::UI);
        Until(S::Title);
        engine->StepSeconds(1);
        if (screen == Screen::Title) return;
        if (screen == Screen::Skins || screen == Screen::SkinsWithoutFigures) {
            S::Title.ShiftTo(S::SkinUI);
            engine->StepSeconds(1);  // the frame has opened
            // The same screen with its cards' figures put away: what the figures cost.
            if (screen == Screen::SkinsWithoutFigures)
                for (const SkinUI::SkinUIData& d : SkinUI::Instance()->skinDataList)
                    if (Model* figure = d.figure.Get()) figure->gameObject().SetActive(false);
            return;
        }
        S::Title.ShiftTo(S::Matching);
        if (screen == Screen::Matching) {
            const MatchingUI& matching = *engine->scene().FindObjectOfType<MatchingUI>();
            for (int i = 0; i < 60 * 20 && !matching.matchingPlayerRows.back().Get()->activeSelf(); ++i) engine->StepFrames(1);
            engine->StepFrames(15);  // the last row has opened out; the screen stays a second more
            return;
        }
        Until(S::Game);
        engine->StepSeconds(2);  // the go caption has gone: the steady HUD of play
        if (screen == Screen::Hud) return;
        S::Game.ShiftTo(S::Success);
        Until(S::Result);
        engine->StepSeconds(12);  // the stars have landed, the gauge has counted through the ranks, the buttons are in
    }
    void Until(S::State& state) {
        for (int i = 0; i < 60 * 120 && S::current != &state; ++i) engine->StepFrames(1);
    }
};

void Frame(benchmark::State& state, Screen screen) {
    Game game(screen);
    S::State* at = S::current;
    game.meter.counting = true;
    for (auto _ : state) {
        game.engine->StepFrames(1);
        if (S::current != at) state.SkipWithError("the screen moved on during the measurement");
    }
    game.meter.counting = false;
    const auto stats = game.engine->graphics().lastFrame();
    state.counters["uiMicrosPerFrame"] = game.meter.seconds * 1e6 / static_cast<double>(game.meter.steps);
    state.counters["uiAllocsPerFrame"] = static_cast<double>(game.meter.allocations) / static_cast<double>(game.meter.steps);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["quads2D"] = stats.quads2D;
    state.counters["figurePieces2D"] = stats.models2D;
}

void BM_TitleFrame(benchmark::State& state) { Frame(state, Screen::Title); }
void BM_HudFrame(benchmark::State& state) { Frame(state, Screen::Hud); }
void BM_ResultFrame(benchmark::State& state) { Frame(state, Screen::Result); }
void BM_SkinsFrame(benchmark::State& state) { Frame(state, Screen::Skins); }
void BM_SkinsFrameWithoutFigures(benchmark::State& state) { Frame(state, Screen::SkinsWithoutFigures); }
void BM_MatchingFrame(benchmark::State& state) { Frame(state, Screen::Matching); }

}  // namespace

// The HUD runs while a match plays (a match lasts well over the 300 frames); the result screen
// waits for its continue button and the skin screen for a choice, so none moves on while measured.
BENCHMARK(BM_TitleFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinsFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinsFrameWithoutFigures)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// The matching screen moves on about a second after its last row opens: 50 frames fit.
BENCHMARK(BM_MatchingFrame)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
