// The engine assembled: an app with its scene, timers, sequences, tweens, network, physics, input,
// rendering (a window with the GL backend, or the headless backend), audio and UI, attached in the
// order engine/README.md describes. The game and the tests start here. One at a time; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/fwd.h"
#include "engine/scene/fwd.h"

namespace engine {

class Graphics;
class Window;
class NullAudio;

struct EngineOptions {
    bool headless = true;
    // Window (ignored headless).
    std::string title = "Snowball";
    int width = 540;
    int height = 960;
    std::optional<Vec2> position;  // window points; centred when absent
    bool scaleByDensity = false;   // see Window::Settings
    bool fullscreen = false;
    bool vsync = true;
    bool hiddenWindow = false;  // a real GL frame that is never shown (screenshots in tests)
    bool gles = false;          // OpenGL ES 3.0 through EGL, the phones' renderer (see Window::Settings)
    // Sound: headless engines record plays in a NullAudio instead of opening a device.
    bool sound = true;
    // Game controllers through SDL (headless too, so scripted controllers can drive tests).
    bool gamepads = true;
    // Headless only: an unattended run that draws nothing at all (see Graphics::SetPresenting). Off,
    // the headless backend counts every draw as a window would.
    bool simulation = false;
    // Neighbouring surfaces that differ only in transform and colour draw as one (Graphics::SetBatching).
    bool batching = true;
    std::uint64_t seed = 1;
};

class Engine {
public:
    struct CreateResult {
        std::unique_ptr<Engine> engine;
        std::string error;  // why no engine could be made (no display for a window, no GL 3.3)
    };
    static CreateResult Create(const EngineOptions& options);
    // A headless engine for unattended seeded runs (benchmarks, balancing): silent, its log quiet,
    // offline (a downloaded configuration would make the run depend on a server), and in the
    // simulation mode unless `simulation` is false (the counting backend then builds every frame),
    // at the default size unless one is given.
    static std::unique_ptr<Engine> CreateUnattended(std::uint64_t seed, bool simulation = true, int width = 0,
                                                    int height = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    App& app() { return *app_; }
    Scene& scene() { return *scene_; }
    Graphics& graphics() { return *graphics_; }
    Window* window() { return window_.get(); }
    // The recorder of played sounds, when the engine runs without a sound device.
    NullAudio* recordedAudio() { return nullAudio_; }
    bool headless() const { return !window_; }

    void StepFrames(int frames);
    void StepSeconds(double seconds);
    // Runs in real time until the window closes or App::Quit().
    void Run();
    // Writes the frame last rendered as PNG; false (with a log line) when there is no frame to read.
    bool SaveScreenshot(const std::string& path);

private:
    Engine() = default;

    std::unique_ptr<App> app_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Scene> scene_;
    NullAudio* nullAudio_ = nullptr;
};

}  // namespace engine
