// The game binary: parses the command line, assembles the engine in a window or headless, builds the
// game scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/Desktop.h"
#include "config/AppConfig.h"
#include "config/ConfigManager.h"
#include "ai/AiFamily.h"
#include "arena/BallHolderController.h"
#include "content/desktop/DesktopDevice.h"
#include "content/scene/GameScene.h"
#include "content/devtools/LayoutReport.h"
#include "engine/bridge/Device.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/host/Engine.h"
#include "engine/host/ScreenshotKey.h"
#include "engine/host/WindowPlacement.h"
#include "engine/host/StatsMeter.h"
#include "engine/net/Http.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/rx/Timers.h"
#include "engine/scene/Scene.h"
#include "flow/StateManager.h"
#include "storage/IOUtility.h"
#include "OptionChecks.h"

namespace {

// The parsed command line. The parser writes straight into these fields, so each initial value is
// what holds when its option is absent. Zero in frames, seconds, screenshotAt and matches means
// "not given", which is unambiguous because their checks refuse 0. For the seed 0 is a legal
// value, so main asks the parser whether --seed occurred instead of testing the field.
struct Options {
    bool headless = false;
    bool autoplay = false;
    bool fullscreen = false;
    bool gles = false;
    bool noVsync = false;
    bool mute = false;
    bool verbose = false;
    bool noAds = false;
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
    std::string logFile;
    std::string layoutReport;
    // Kept as text because main parses it back into a family; taking the default from AiFamilyName
    // keeps it in step with kDefaultAiFamily.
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
    // The subscriptions are handed to the owner, the player in main's case. The lambda copies only
    // the name's pointer, which is enough because it points at a string literal.
    for (const Named& n : states)
        owner.Own(n.state->OnStart().Subscribe([name = n.name] { engine::Log::Info(std::string("state: ") + name); }));
}

// Printed as it stands under the option list by --help, line breaks and column alignment included.
// The key list is only text, so a changed binding or option has to be carried over here by hand.
constexpr const char* kExamples = R"(Examples:
  snowball                                    play in a window
  snowball --fullscreen --mute                fullscreen, no sound device
  snowball --gles                             draw through OpenGL ES 3.0, as phones do
  snowball --autoplay --seed 7                watch a bot play the match of seed 7
  snowball --headless --autoplay --seconds 300 --data-dir /tmp/sb --verbose
                                              five unattended minutes, every log line shown
  snowball --headless --frames 600            ten seconds of frames without a window
  snowball --headless --autoplay --matches 5  five unattended matches, then quit
  snowball --now 2026-12-25T09:00:00          the calendar clock starts at this local time
  snowball --layout-report /tmp/buttons.jsonl where the buttons sit, for a driver that clicks them
  snowball --autoplay --stats                 frame figures in the corner and at the end
  snowball --autoplay --stats --no-batching   the same with every surface drawn on its own
  snowball --ai steering --lang en            the steering opponents, English texts
  snowball --no-ads                           no advert network, whatever the configuration says
  snowball --config-url 'http://127.0.0.1:18642/config.json?v={0}&t={1}'
  snowball --screenshot /tmp/match.png --screenshot-at 12 --no-vsync
  snowball --resources ./resources --log-file /tmp/snowball.log

Keys: arrows or WASD steer, Space shoots on release, Esc pauses, F11 fullscreen, F12 screenshot.
A game controller: left stick or D-pad steers, X, RB or RT shoots on release, Start pauses.
The log is also written to $XDG_STATE_HOME/snowball/snowball.log (~/.local/state/...).)";

// The counter of an allocation counter preloaded from outside (bench/preload), in a build without
// the game's own one; nullptr when none is loaded.
using AllocationCount = long long (*)();
AllocationCount PreloadedAllocationCounter() {
    // RTLD_DEFAULT searches the libraries already loaded into the process, so a preloaded one is
    // found without linking against it. The lookup goes by the bare name and the cast checks
    // nothing: the function must be exported with C linkage and match AllocationCount exactly.
    return reinterpret_cast<AllocationCount>(dlsym(RTLD_DEFAULT, "preloaded_allocation_count"));
}

// Lines the person asked for (--stats): in the log, and on the console even when it is quiet.
void Report(bool verbose, const std::string& text) {
    engine::Log::Info(text);
    // With --verbose the console already shows the Info line above, and printing it again would
    // double it.
    if (!verbose) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);  // at once, also into a pipe: the start-up bench times this line's arrival
    }
}

// An option given with an empty value ("--data-dir ''") would silently mean the default.
bool RejectEmpty(const CLI::App& cli, const char* option, const std::string& value, const char* meaning) {
    // The string is empty both when the option is absent and when it was given as ''; only the
    // parser's count tells the two apart.
    if (cli.count(option) == 0 || !value.empty()) return false;
    engine::Log::Error(std::string(option) + " needs " + meaning + "; leave it out to use the default");
    return true;
}

}  // namespace

// Sets things up in the order later steps rely on: the log before anything that may report an
// error, the clock, data folder, resources and language before the engine, and the device side
// before the scene. The exit code is 0 after a normal run, 1 when the engine cannot be made, 2 for
// a refused option value and 3 when another copy holds the data folder; errors found by the parser
// itself return the parser's own code.
int main(int argc, char** argv) {
    // Taken before any other work, so the first-frame figure of --stats also covers option
    // parsing, the data folder, the window and the scene.
    const auto started = std::chrono::steady_clock::now();
    CLI::App cli{"Snowball arena: push a growing snowball, knock the others off the ice."};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window (and without sound)");
    cli.add_flag("--autoplay", o.autoplay, "A bot steers the player's contestant; the game plays itself");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles)");
    cli.add_flag("--gles", o.gles, "Draw through OpenGL ES 3.0 (EGL), the renderer of phones and browsers");
    cli.add_flag("--no-vsync", o.noVsync, "Pace frames by the clock instead of the display");
    cli.add_flag("--mute", o.mute, "No sound device");
    cli.add_flag("--verbose,-v", o.verbose, "Show every log line on the console (default: warnings and errors)");
    cli.add_option("--log-file", o.logFile, "Where the log file goes (default: $XDG_STATE_HOME/snowball/snowball.log)");
    cli.add_flag("--no-ads", o.noAds, "No advert network, even when the configuration turns adverts on");
    cli.add_flag("--no-batching", o.noBatching, "Draw every surface on its own (to compare with the batched frame)");
    cli.add_flag("--stats", o.stats, "Measure every frame, show the figures in the window's corner and print them at the end");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(option_checks::FrameCount());
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->check(option_checks::Seconds());
    cli.add_option("--seed", o.seed, "Seed of the shared random generator (default: from the clock)")
        ->check(option_checks::Seed());
    cli.add_option("--data-dir", o.dataDir, "Where saves and settings are kept (default: $XDG_DATA_HOME/snowball)");
    cli.add_option("--resources", o.resources, "The built-in resources folder (default: the one installed beside the binary, else the source tree's)");
    cli.add_option("--lang", o.lang, "Language: cn, en, ja, ko, es, pt or ru (default: the system language)");
    cli.add_option("--config-url", o.configUrl, "Address template of the remote configuration");
    cli.add_option("--ai", o.ai, "Opponents' AI: fsm (state machine with difficulty levels) or steering")
        ->check(CLI::IsMember({"fsm", "steering"}));
    // The returned handle lets --screenshot-at name this option as its requirement; a time without
    // a file is then a parse error.
    CLI::Option* screenshot = cli.add_option("--screenshot", o.screenshot, "Write the frame as PNG to this file, then quit");
    cli.add_option("--screenshot-at", o.screenshotAt, "Game second at which --screenshot is taken (default: at the end)")
        ->check(option_checks::Seconds())
        ->needs(screenshot);
    cli.add_option("--matches", o.matches, "Stop once this many matches have ended (back at the title)")
        ->check(option_checks::MatchCount());
    cli.add_option("--layout-report", o.layoutReport,
                   "Write where every usable button and text field sits, in window pixels, as JSON lines to this file");
    cli.add_option("--now", o.now, "Pretend the local time starts at this ISO-8601 moment (2026-12-25T09:00:00)");
    cli.footer(kExamples);
    // This macro returns from main on --help and on any parse or check error, so such a run has
    // touched neither the log file nor the data folder.
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetConsoleLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    // The chain stops at the first empty value, so one error is reported per run. It stands before
    // the defaults are filled in, while an empty string can still be told from a default path.
    if (RejectEmpty(cli, "--data-dir", o.dataDir, "a folder") ||
        RejectEmpty(cli, "--resources", o.resources, "a folder") ||
        RejectEmpty(cli, "--log-file", o.logFile, "a file name") ||
        RejectEmpty(cli, "--layout-report", o.layoutReport, "a file name"))
        return 2;
    // Without a home folder this stays empty and the run simply has no log file. A file that
    // cannot be opened costs only a warning, for the game does not depend on it.
    if (o.logFile.empty())
        if (auto file = desktop::DefaultLogFile()) o.logFile = file->string();
    if (!o.logFile.empty())
        if (std::string error = engine::Log::OpenFile(o.logFile); !error.empty())
            engine::Log::Warning("no log file: " + error);

    if (!o.now.empty()) {
        auto start = engine::WallClock::ParseIsoLocal(o.now);
        if (!start) {
            engine::Log::Error("--now takes a local date and time such as 2026-12-25T09:00:00, not " + o.now);
            return 2;
        }
        engine::WallClock::StartAt(*start);
    }

    // The folder has to be chosen before Claim, which locks whichever one is set at that moment.
    if (!o.dataDir.empty()) engine::DataDirectory::Set(o.dataDir);
    // One copy of the game per data folder, or the two would overwrite each other's saves. A folder
    // that cannot be made or locked (a read-only place, a damaged lock) still lets the game run with
    // saving off, and the player is told so on screen.
    if (auto claimed = engine::DataDirectory::Claim(); claimed.inUse) {
        engine::Log::Error(claimed.error);
        return 3;
    } else if (!claimed.ok()) {
        engine::Log::Error(claimed.error + "; saving is off for this run, nothing is written to the data folder");
    }
    // The stores' keys are slow to derive by design: on other cores while the engine and scene are made.
    IOUtility::PrepareCiphers();
    // An explicit folder wins over the installed one; with neither, the root is left as it was.
    // This has to precede the log line below, which already asks the reader to describe itself.
    if (!o.resources.empty())
        engine::Resources::SetRoot(o.resources);
    else if (auto installed = desktop::InstalledResources())
        engine::Resources::SetRoot(*installed);
    engine::Log::Info("resources: " + engine::Resources::Reader().Describe());
    if (!o.lang.empty() && !AppConfig::SetLanguage(o.lang)) {
        engine::Log::Error("unknown language: " + o.lang + " (use cn, en, ja, ko, es, pt or ru)");
        return 2;
    }

    engine::EngineOptions eo;
    eo.headless = o.headless;
    eo.gamepads = !o.headless;  // nobody plays a headless run with a pad
    eo.title = "Snowball Arena";
    eo.fullscreen = o.fullscreen;
    eo.gles = o.gles;
    // A remembered placement overrides position and size, but fullscreen is the OR of both
    // sources: a game last left in fullscreen opens that way again even without --fullscreen.
    if (auto placed = engine::WindowPlacement::Load()) {
        eo.position = engine::Vec2(placed->x, placed->y);
        eo.width = placed->width;
        eo.height = placed->height;
        eo.fullscreen = o.fullscreen || placed->fullscreen;
    } else {
        // The first run on a high-density desktop opens as large as on an ordinary one.
        eo.scaleByDensity = true;
    }
    eo.vsync = !o.noVsync;
    eo.sound = !o.mute;
    // Unattended headless runs draw nothing; a screenshot needs its frame built.
    eo.simulation = o.headless && o.screenshot.empty();
    eo.batching = !o.noBatching;
    // Asks for the option's presence, not its value, so --seed 0 is a seeded run like any other.
    // Without it the steady clock's tick count makes runs differ.
    const bool seeded = cli.count("--seed") > 0;
    eo.seed = seeded ? o.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto made = engine::Engine::Create(eo);
    if (!made.engine) {
        engine::Log::Error(made.error + "; use --headless to run without a window");
        return 1;
    }
    // A reference into made, which therefore has to stay in scope until the end of main. Locals
    // are destroyed in reverse order, so the meter and the subscriptions declared below are gone
    // before it.
    engine::Engine& engine = *made.engine;
    engine::ScreenshotKey::AttachTo(engine);
    // Both conditions are needed: a seeded run in a window is not put offline. The switch is
    // thrown before the scene is built, since the scene receives the configuration address.
    if (o.headless && seeded) {
        // A downloaded configuration changes the rules and the AI, so a replay must not depend on
        // whether a server happens to answer.
        engine::Http::SetOffline(true);
        engine::Log::Info("seeded headless run: offline by choice, no configuration is downloaded");
    }

    std::unique_ptr<engine::StatsMeter> stats;
    if (o.stats) {
        // Stays empty when neither the built-in nor a preloaded counter exists, and the meter is
        // then given no source of allocation counts. The built-in counter takes precedence over a
        // preloaded one.
        std::function<long long()> allocations;
        if (engine::allocation::kCounting)
            allocations = [] { return engine::allocation::Count(); };
        else if (auto* preloaded = PreloadedAllocationCounter())
            allocations = [preloaded] { return preloaded(); };
        stats = std::make_unique<engine::StatsMeter>(engine, std::move(allocations));
        if (!o.headless) stats->ShowOverlay();
        // The hook stays registered for the whole run but reports once: exchange returns true on
        // the first frame and leaves false behind, so later frames return at once. The lambda is
        // mutable because that flag lives in its own capture.
        engine.app().AddHook(engine::Phase::EndOfFrame, [started, verbose = o.verbose, first = true]() mutable {
            if (!std::exchange(first, false)) return;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            Report(verbose, "stats: first frame presented " + std::to_string(ms) + " ms after main began");
        });
    }

    // The bot answers no advert and no rating dialog (their cards would cover the screens it presses).
    if (o.autoplay) engine::Log::Info("autoplay: no advert network and no rating dialog");
    const desktop::PlatformDevices devices = desktop::Devices();
    // A device needs the consent of both the options and the platform. On the desktop --autoplay
    // alone gives ads false, rating false, window true and analytics true; adding --headless makes
    // window false too. This precedes the scene because components such as the analytics manager
    // fetch their services from the device side.
    content::InstallDesktopDevice({.ads = !o.noAds && !o.autoplay,
                                   .rating = !o.autoplay && devices.ratingPopup,
                                   .window = !o.headless && devices.rumble,
                                   .analytics = devices.analyticsFile});

    content::SceneOptions so;
    so.autoplay = o.autoplay;
    // Dereferenced without a test: the parser lets through only "fsm" and "steering", and the
    // default is a family's own name. A name added to that check must also be known to
    // ParseAiFamily, or this reads an empty optional.
    so.aiFamily = *ParseAiFamily(o.ai);
    so.configUrl = o.configUrl;
    so.offlineConfig = true;
    content::GameScene game = content::BuildGameScene(engine.scene(), so);
    LogShifts(game.player);
    // The report is a component of the scene, so it is added once the scene exists. A file that
    // cannot be written is only warned about and the game goes on.
    if (!o.layoutReport.empty()) {
        auto& report = engine.scene().CreateGameObject("LayoutReport").AddComponent<content::LayoutReport>(o.layoutReport);
        if (!report.ok()) engine::Log::Warning("no layout report: cannot write " + o.layoutReport);
    }

    // Declared outside the block so that the subscription lasts until main ends and not just until
    // the closing brace.
    engine::Subscription shot;
    if (!o.screenshot.empty() && o.screenshotAt > 0) {
        // Captures by reference, which holds because the options and the engine outlive the
        // timer's subscription. The end-of-run screenshot further down is skipped whenever a time
        // was given, so the file is not written twice.
        shot = engine::Timers::After(o.screenshotAt, [&] {
            engine.SaveScreenshot(o.screenshot);
            engine.app().Quit();
        });
    }
    long matchesEnded = 0;
    // Counts arrivals in the Back state. The comparison is for equality, so Quit is requested
    // once, and without --matches it never holds: the count is at least 1 when compared with 0. A
    // headless run does not quit here, because its loop below reads the counter itself.
    engine::Subscription countMatches = StateManager::Back.OnStart().Subscribe([&] {
        if (++matchesEnded == o.matches && !o.headless) engine.app().Quit();
    });
    // One way of running is chosen, first match wins: headless matches, then a frame count, then
    // headless seconds, then the engine's own loop. So --frames is ignored in a headless run with
    // --matches. Narrowing the frame count to int cannot overflow, since its check stops at
    // 2147483647.
    if (o.matches > 0 && o.headless) {
        // Stands for "no limit": it is a thousand times the largest time --seconds accepts.
        // Stepping a single frame at a time lets both conditions be tested after each one, so the
        // run ends on the frame that completes the last match.
        const double limit = o.seconds > 0 ? o.seconds : 1e12;
        while (matchesEnded < o.matches && engine::Time::timeAsDouble() < limit) engine.StepFrames(1);
    } else if (o.frames > 0)
        engine.StepFrames(static_cast<int>(o.frames));
    else if (o.seconds > 0 && o.headless)
        engine.StepSeconds(o.seconds);
    else {
        // Has to outlive the if below, or the timer's subscription would be gone before Run
        // starts. A timer is used because Run keeps control until something calls Quit; a headless
        // run without a count or time limit also ends up here.
        engine::Subscription stop;
        if (o.seconds > 0) stop = engine::Timers::After(o.seconds, [&] { engine.app().Quit(); });
        engine.Run();
    }
    // Taken after the loop, so it shows the last frame of the run; the timer above has dealt with
    // the case of a given second.
    if (!o.screenshot.empty() && o.screenshotAt <= 0) engine.SaveScreenshot(o.screenshot);
    // A headless run has no window and so leaves the remembered placement untouched.
    if (engine.window()) engine::WindowPlacement::Save(engine.window()->placement());
    if (stats) Report(o.verbose, stats->Report());
    // Plain preferences are written only when asked; the rest saved as it changed.
    engine::Prefs::Save();
    // The device side's threads stop while the log and the data folder still exist.
    engine::bridge::Device::Reset();
    return 0;
}
