// The game binary: parses the command line, assembles the engine in a window or headless, builds the
// game scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/rx/Timers.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "flow/StateManager.h"

namespace {

struct Options {
    bool headless = false;
    long frames = 0;
    std::uint64_t seed = 0;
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
    CLI::App cli{"Snowball arena"};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_option("--frames", o.frames, "Stop after this many frames (0 = run until closed)");
    cli.add_option("--seed", o.seed, "Seed of the shared random generator (0 = from the clock)");
    CLI11_PARSE(cli, argc, argv);

    engine::Random::Seed(o.seed != 0 ? o.seed : static_cast<std::uint64_t>(time(nullptr)));
    engine::App app;
    engine::Scene scene;
    scene.AttachTo(app);
    engine::Timers::AttachTo(app);
    engine::Sequences::AttachTo(app);
    engine::Tweens::AttachTo(app);

    auto& manager = scene.CreateGameObject("StateManager").AddComponent<StateManager>();
    LogShifts(manager);

    if (o.frames > 0) {
        app.StepFrames(static_cast<int>(o.frames));
    } else {
        app.Run();
    }
    engine::Sequences::StopAll();
    return 0;
}
