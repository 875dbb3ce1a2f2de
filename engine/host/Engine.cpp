/*
 * Builds the engine's services in order and tears them down again by hand. Create picks a backend,
 * hands it to Graphics, then attaches the services to one App, which the step and run calls drive.
 * Many services are reached through static calls, so their state does not live in the Engine
 * object and the destructor has to shut them down explicitly.
 */
#include "engine/host/Engine.h"

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/Pause.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Window.h"
#include "engine/rx/Timers.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace engine {

// Failure comes back as a null engine with a reason. An early return destroys the partly built
// engine, so ~Engine also runs while scene_ and graphics_ are still null.
Engine::CreateResult Engine::Create(const EngineOptions& options) {
    std::unique_ptr<Engine> e(new Engine());
    // Seeded before the services are set up, so numbers drawn during set-up already follow the
    // seed.
    Random::Seed(options.seed);
    e->app_ = std::make_unique<App>();

    std::unique_ptr<Renderer> backend;
    if (options.headless) {
        backend = std::make_unique<HeadlessRenderer>(options.width, options.height);
    } else {
        Window::Settings ws;
        ws.title = options.title;
        ws.width = options.width;
        ws.height = options.height;
        ws.position = options.position;
        ws.scaleByDensity = options.scaleByDensity;
        ws.fullscreen = options.fullscreen;
        ws.vsync = options.vsync;
        ws.hidden = options.hiddenWindow;
        ws.gles = options.gles;
        auto made = Window::Create(ws);
        if (!made.window) return {nullptr, "no window: " + made.error};
        e->window_ = std::move(made.window);
        auto gl = GlRenderer::Create(*e->window_);
        if (!gl.renderer) return {nullptr, "no GL renderer: " + gl.error};
        if (options.hiddenWindow) gl.renderer->SetPresent(false);
        backend = std::move(gl.renderer);
    }
    e->graphics_ = std::make_unique<Graphics>(std::move(backend));
    // Presenting is off only when both flags are set; with a window `simulation` changes nothing
    // here.
    e->graphics_->SetPresenting(!(options.headless && options.simulation));
    e->graphics_->SetBatching(options.batching);

    // Input first: the window pumps events (order -100), Input latches them (0), the UI routes the
    // pointer (50), and the network delivers completions after that.
    App& app = *e->app_;
    if (e->window_) e->window_->AttachTo(app);
    if (options.gamepads) Gamepads::AttachTo(app);
    Input::AttachTo(app);
    Pause::AttachTo(app);
    Ui::AttachTo(app);
    Http::AttachTo(app);
    e->scene_ = std::make_unique<Scene>();
    e->scene_->AttachTo(app);
    PhysicsWorld::AttachTo(app, *e->scene_);
    Timers::AttachTo(app);
    Sequences::AttachTo(app);
    Tweens::AttachTo(app);
    e->graphics_->AttachTo(app);

    // Headless takes this branch even with `sound` on. nullAudio_ is not owned here, and stays
    // null when Audio::Init is used.
    if (options.headless || !options.sound)
        e->nullAudio_ = &Audio::InitHeadless();
    else
        Audio::Init();
    return {std::move(e), {}};
}

// Relies on `headless` defaulting to true, so Create opens no window. A size counts only when both
// sides are positive: 800 by 0 keeps the default 540 by 960. ~Engine does not lift the log's quiet
// setting.
std::unique_ptr<Engine> Engine::CreateUnattended(std::uint64_t seed, bool simulation, int width, int height) {
    Log::SetQuiet(true);
    EngineOptions options;
    options.seed = seed;
    if (width > 0 && height > 0) {
        options.width = width;
        options.height = height;
    }
    options.sound = false;
    options.simulation = simulation;
    std::unique_ptr<Engine> engine = Create(options).engine;
    Http::SetOffline(true);
    return engine;
}

Engine::~Engine() {
    // Game objects go first, while every service they unregister from still exists.
    Sequences::StopAll();
    Tweens::KillAll();
    Timers::Reset();
    scene_.reset();
    PhysicsWorld::Shutdown();
    Pause::Reset();
    Gamepads::Shutdown();
    Ui::Reset();
    Audio::Shutdown();
    // The GL backend was made from the window, so it is released first; the App goes last because
    // the services were attached to it.
    graphics_.reset();
    window_.reset();
    app_.reset();
}

void Engine::StepFrames(int frames) { app_->StepFrames(frames); }
void Engine::StepSeconds(double seconds) { app_->StepSeconds(seconds); }
void Engine::Run() { app_->Run(); }

bool Engine::SaveScreenshot(const std::string& path) {
    auto image = graphics_->renderer().CaptureFrame();
    if (!image) {
        Log::Warning("screenshot: the headless backend keeps no pixels; nothing written to " + path);
        return false;
    }
    if (WriteResult written = WritePng(path, *image); !written.ok) {
        Log::Error("screenshot: could not write " + path + ": " + written.error);
        return false;
    }
    Log::Info("screenshot: " + path);
    return true;
}

}  // namespace engine
