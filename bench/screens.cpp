// A frame of the in-game display, of the result screen, of the skin screen (its row of 3D
// figures) and of the matching screen with every row and its contestant's figure open, in the
// whole game headless: the UI's share of the frame (layout, pointer routing,
// drawing every canvas into the 2D list), timed in place by two hooks that bracket the UI phase,
// with its heap allocations and the frame's draw calls, 2D quads and figure pieces; and the whole
// frame's heap allocations (mean, share of frames with none, worst frame). The reference in the
// same run is the UI phase of the title screen (a screen that does not change), so the ratios show
// what the changing HUD, the counting result and the figures cost on top of a still screen; the
// skin screen with its figures put away is the reference for what the figures cost.
// ALLOCATION_PROBE=1 prints where the measured frames' allocations come from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/Model.h"
#include "bench/AllocationCounter.h"
#include "engine/core/AllocationProbe.h"
#include "bench/GameRun.h"
#include "content/GameScene.h"
#include "engine/core/App.h"
#include "engine/host/Engine.h"
#include "engine/render/Graphics.h"
#include "flow/StateManager.h"
#include "screens/MatchingUI.h"
#include "screens/SkinUI.h"

namespace {

using S = StateManager;


// The HUD is measured in a steady game (the second match: the pools, the glyph atlas and the
// physics records have seen one whole match) and, for comparison, in the process's first match,
// where every glyph size and pooled object is met for the first time. The result screen of a win is
// measured settled (stars landed, gauge counted, buttons in) and, after a first won match, from the
// moment the second one's opens, while the stars fly and the numbers count up.
enum class Screen { Title, Hud, HudFirstMatch, Result, ResultCounting, Skins, SkinsWithoutFigures, Matching };

struct Game {
    content::ScratchDataDirectory data;
    std::unique_ptr<engine::Engine> engine;
    bench::FixedStepMeter meter;  // attached to the UI phase: one run per frame

    explicit Game(Screen screen) {
        // Offline, as every seeded run: the figures are the screens', not the retries of a
        // configuration download that nothing answers. Every frame is built and counted.
        engine = engine::Engine::CreateUnattended(4, false, 1080, 1920);
        content::SceneOptions scene;
        // The autoplay bot plays the HUD's match; the result screen is measured without it, so
        // nobody taps its continue button.
        const bool hud = screen == Screen::Hud || screen == Screen::HudFirstMatch;
        scene.autoplay = hud;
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
                for (const SkinUI::SkinUIData& d : engine->scene().FindObjectOfType<SkinUI>(true)->skinDataList)
                    if (Model* figure = d.figure.Get()) figure->gameObject().SetActive(false);
            return;
        }
        if (screen == Screen::Hud || screen == Screen::ResultCounting) {
            // One whole match first: the autoplay plays the HUD's and presses through its result;
            // the result's is won and left by hand.
            S::Title.ShiftTo(S::Matching);
            Until(S::Game);
            if (!hud) {
                engine->StepSeconds(2);
                Win();
                Until(S::Result);
                engine->StepSeconds(12);
                S::Result.ShiftTo(S::Back);
            }
            Until(S::Title, 600);
            engine->StepSeconds(1);
        }
        S::Title.ShiftTo(S::Matching);
        if (screen == Screen::Matching) {
            const MatchingUI& matching = *engine->scene().FindObjectOfType<MatchingUI>();
            for (int i = 0; i < 60 * 20 && !matching.matchingPlayerRows.back().Get()->activeSelf(); ++i) engine->StepFrames(1);
            engine->StepFrames(15);  // the last row has opened out; the screen stays a second more
            return;
        }
        Until(S::Game);
        engine->StepSeconds(2);  // the go caption has gone: the HUD of play
        if (hud) return;
        Win();
        Until(S::Result);
        if (screen == Screen::ResultCounting) return;
        engine->StepSeconds(12);  // the stars have landed, the gauge has counted through the ranks, the buttons are in
    }
    // The opponents are dropped into the fall-out zone: a real win, with nobody left playing
    // behind the result screen.
    void Win() {
        for (const auto& enemy : GameRuleController::Instance()->ActiveEnemies())
            if (BallHolderController* e = enemy.Get()) e->transform().SetPosition({0, -20, 0});
    }
    void Until(S::State& state, int seconds = 120) {
        for (int i = 0; i < 60 * seconds && S::current != &state; ++i) engine->StepFrames(1);
    }
};

void Frame(benchmark::State& state, Screen screen) {
    Game game(screen);
    S::State* at = S::current;
    long long frameAllocations = 0, frames = 0, clean = 0, worst = 0;
    game.meter.counting = true;
    {
        engine::allocation::AllocationProbe::Scope probe;
        for (auto _ : state) {
            const long long before = bench::Allocations();
            game.engine->StepFrames(1);
            const long long made = bench::Allocations() - before;
            frameAllocations += made;
            clean += made == 0 ? 1 : 0;
            worst = std::max(worst, made);
            ++frames;
            if (S::current != at) state.SkipWithError("the screen moved on during the measurement");
        }
    }
    game.meter.counting = false;
    const auto stats = game.engine->graphics().lastFrame();
    state.counters["uiMicrosPerFrame"] = game.meter.seconds * 1e6 / static_cast<double>(game.meter.steps);
    state.counters["uiAllocsPerFrame"] = static_cast<double>(game.meter.allocations) / static_cast<double>(game.meter.steps);
    // The whole frame: input, fixed steps, walks, tweens, UI and the counted draw.
    state.counters["allocsPerFrame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames);
    state.counters["framesWithoutAny"] = static_cast<double>(clean) / static_cast<double>(frames);
    state.counters["worstFrameAllocs"] = static_cast<double>(worst);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["quads2D"] = stats.quads2D;
    state.counters["figurePieces2D"] = stats.models2D;
}

void BM_TitleFrame(benchmark::State& state) { Frame(state, Screen::Title); }
void BM_HudFrame(benchmark::State& state) { Frame(state, Screen::Hud); }
void BM_HudFirstMatchFrame(benchmark::State& state) { Frame(state, Screen::HudFirstMatch); }
void BM_ResultFrame(benchmark::State& state) { Frame(state, Screen::Result); }
void BM_ResultCountingFrame(benchmark::State& state) { Frame(state, Screen::ResultCounting); }
void BM_SkinsFrame(benchmark::State& state) { Frame(state, Screen::Skins); }
void BM_SkinsFrameWithoutFigures(benchmark::State& state) { Frame(state, Screen::SkinsWithoutFigures); }
void BM_MatchingFrame(benchmark::State& state) { Frame(state, Screen::Matching); }

}  // namespace

// The HUD runs while a match plays (a match lasts well over the 300 frames); the result screen
// waits for its continue button and the skin screen for a choice, so none moves on while measured.
BENCHMARK(BM_TitleFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFirstMatchFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// The first 600 frames of the second result: stars flying, the gauge counting up, buttons arriving.
BENCHMARK(BM_ResultCountingFrame)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinsFrame)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinsFrameWithoutFigures)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// The matching screen moves on about a second after its last row opens: 50 frames fit.
BENCHMARK(BM_MatchingFrame)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
