// The game binary: parses the command line, assembles the engine in a window or headless, builds the
// game scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "ai/AiFamily.h"
#include "arena/BallHolderController.h"
#include "content/GameScene.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/host/Engine.h"
#include "engine/host/StatsMeter.h"
#include "engine/net/Http.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/Resources.h"
#include "engine/rx/Timers.h"
#include "engine/scene/Scene.h"
#include "flow/StateManager.h"
#include "OptionChecks.h"

namespace {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool fullscreen = false;
    bool noVsync = false;
    bool mute = false;
    bool stats = false;
    bool noBatching = false;
    long frames = 0;
    double seconds = 0;
    std::uint64_t seed = 0;
    std::string dataDir;
    std::string resources;
    std::string lang;
    std::string configUrl;
    std::string screenshot;
    std::string ai = std::string(AiFamilyName(kDefaultAiFamily));
    double screenshotAt = 0;
    std::string now;
    long matches = 0;
};

// Logs every shift of the game flow, by the states' member names.
void LogShifts(engine::Component& owner) {
    struct Named {
        const char* name;
        StateManager::State* state;
    };
    static const Named states[] = {
        {"Init", &StateManager::Init},         {"Title", &StateManager::Title},
        {"SkinUI", &StateManager::SkinUI},     {"SettingUI", &StateManager::SettingUI},
        {"Matching", &StateManager::Matching}, {"CountDown", &StateManager::CountDown},
        {"Game", &StateManager::Game},         {"LosePlayer", &StateManager::LosePlayer},
        {"Success", &StateManager::Success},   {"Result", &StateManager::Result},
        {"RouletteUI", &StateManager::RouletteUI}, {"Back", &StateManager::Back},
        {"Tournament", &StateManager::Tournament}};
    for (const Named& n : states)
        owner.Own(n.state->OnStart().Subscribe([name = n.name] { engine::Log::Info(std::string("state: ") + name); }));
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CLI::App cli{"Snowball arena: push a growing snowball, knock the others off the ice."};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window (and without sound)");
    cli.add_flag("--autoplay", o.autoplay, "A bot steers the player's contestant; the game plays itself");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles)");
    cli.add_flag("--no-vsync", o.noVsync, "Pace frames by the clock instead of the display");
    cli.add_flag("--mute", o.mute, "No sound device");
    cli.add_flag("--no-batching", o.noBatching, "Draw every surface on its own (to compare with the batched frame)");
    cli.add_flag("--stats", o.stats, "Measure every frame, show the figures in the window's corner and print them at the end");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(option_checks::FrameCount());
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->check(option_checks::Seconds());
    cli.add_option("--seed", o.seed, "Seed of the shared random generator (default: from the clock)");
    cli.add_option("--data-dir", o.dataDir, "Where saves and settings are kept (default: $XDG_DATA_HOME/snowball)");
    cli.add_option("--resources", o.resources, "The built-in resources folder (default: the source tree's resources/)");
    cli.add_option("--lang", o.lang, "Language: cn, en, ja, ko, es, pt or ru (default: the system language)");
    cli.add_option("--config-url", o.configUrl, "Address template of the remote configuration");
    cli.add_option("--ai", o.ai, "Opponents' AI: fsm (state machine with difficulty levels) or steering")
        ->check(CLI::IsMember({"fsm", "steering"}));
    cli.add_option("--screenshot", o.screenshot, "Write the frame as PNG to this file, then quit");
    cli.add_option("--screenshot-at", o.screenshotAt, "Game second at which --screenshot is taken (default: at the end)")
        ->check(option_checks::Seconds());
    cli.add_option("--matches", o.matches, "Stop once this many matches have ended (back at the title)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--now", o.now, "Pretend the local time starts at this ISO-8601 moment (2026-12-25T09:00:00)");
    CLI11_PARSE(cli, argc, argv);

    if (!o.now.empty()) {
        auto start = engine::WallClock::ParseIsoLocal(o.now);
        if (!start) {
            engine::Log::Error("--now takes a local date and time such as 2026-12-25T09:00:00, not " + o.now);
            return 2;
        }
        engine::WallClock::StartAt(*start);
    }

    if (!o.dataDir.empty()) engine::DataDirectory::Set(o.dataDir);
    // One copy of the game per data folder, or the two would overwrite each other's saves. A folder
    // that cannot be made or locked (a read-only place) still lets the game run; its saves say why
    // they fail.
    if (auto claimed = engine::DataDirectory::Claim(); claimed.inUse) {
        engine::Log::Error(claimed.error);
        return 3;
    } else if (!claimed.ok()) {
        engine::Log::Warning(claimed.error);
    }
    if (!o.resources.empty()) engine::Resources::SetRoot(o.resources);
    if (!o.lang.empty() && !AppConfig::SetLanguage(o.lang)) {
        engine::Log::Error("unknown language: " + o.lang + " (use cn, en, ja, ko, es, pt or ru)");
        return 2;
    }

    engine::EngineOptions eo;
    eo.headless = o.headless;
    eo.fullscreen = o.fullscreen;
    eo.vsync = !o.noVsync;
    eo.sound = !o.mute;
    // Unattended headless runs draw nothing; a screenshot needs its frame built.
    eo.simulation = o.headless && o.screenshot.empty();
    eo.batching = !o.noBatching;
    eo.seed = o.seed != 0 ? o.seed
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto made = engine::Engine::Create(eo);
    if (!made.engine) {
        engine::Log::Error(made.error + " (use --headless to run without a display)");
        return 1;
    }
    engine::Engine& engine = *made.engine;
    if (o.headless && o.seed != 0) {
        // A downloaded configuration changes the rules and the AI, so a replay must not depend on
        // whether a server happens to answer.
        engine::Http::SetOffline(true);
        engine::Log::Info("seeded headless run: offline by choice, no configuration is downloaded");
    }

    std::unique_ptr<engine::StatsMeter> stats;
    if (o.stats) {
        std::function<long long()> allocations;
        if (engine::allocation::kCounting) allocations = [] { return engine::allocation::Count(); };
        stats = std::make_unique<engine::StatsMeter>(engine, std::move(allocations));
        if (!o.headless) stats->ShowOverlay();
        engine.app().AddHook(engine::Phase::EndOfFrame, [started, first = true]() mutable {
            if (!std::exchange(first, false)) return;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            engine::Log::Info("stats: first frame presented " + std::to_string(ms) + " ms after main began");
        });
    }

    content::SceneOptions so;
    so.autoplay = o.autoplay;
    so.aiFamily = *ParseAiFamily(o.ai);
    so.configUrl = o.configUrl;
    content::GameScene game = content::BuildGameScene(engine.scene(), so);
    LogShifts(game.player);

    engine::Subscription shot;
    if (!o.screenshot.empty() && o.screenshotAt > 0) {
        shot = engine::Timers::After(o.screenshotAt, [&] {
            engine.SaveScreenshot(o.screenshot);
            engine.app().Quit();
        });
    }
    long matchesEnded = 0;
    engine::Subscription countMatches = StateManager::Back.OnStart().Subscribe([&] {
        if (++matchesEnded == o.matches && !o.headless) engine.app().Quit();
    });
    if (o.matches > 0 && o.headless) {
        const double limit = o.seconds > 0 ? o.seconds : 1e12;
        while (matchesEnded < o.matches && engine::Time::timeAsDouble() < limit) engine.StepFrames(1);
    } else if (o.frames > 0)
        engine.StepFrames(static_cast<int>(o.frames));
    else if (o.seconds > 0 && o.headless)
        engine.StepSeconds(o.seconds);
    else {
        engine::Subscription stop;
        if (o.seconds > 0) stop = engine::Timers::After(o.seconds, [&] { engine.app().Quit(); });
        engine.Run();
    }
    if (!o.screenshot.empty() && o.screenshotAt <= 0) engine.SaveScreenshot(o.screenshot);
    if (stats) engine::Log::Info(stats->Report());
    // Plain preferences are written only when asked; the rest saved as it changed.
    engine::Prefs::Save();
    return 0;
}
