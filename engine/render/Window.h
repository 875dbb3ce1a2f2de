// The desktop window: SDL2, resizable, portrait by default, with an OpenGL 3.3 core context for
// the GL backend (or, asked for, an OpenGL ES 3.0 context through EGL: the phones' and browsers'
// kind, drawn by the same backend). Each frame, in Phase::Input, it pumps the system's events and hands pointer,
// touch, key and text input to engine/input, and tells it when the window loses or regains the
// focus or is minimised and restored; closing the window asks the app to quit. F11 and Alt+Enter
// toggle fullscreen. Main thread only; one window at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class App;

class Window {
public:
    // Where the window sits on the desktop, in window points; what a player's desktop remembers.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 540;
        int height = 960;
        bool fullscreen = false;
    };
    struct Settings {
        std::string title = "Snowball";
        // The size is fitted into the display's usable area; without a position the window is
        // centred, and a position off every display is ignored.
        int width = 540;
        int height = 960;
        std::optional<Vec2> position;
        // The size is in points of a 96-dpi display: on a denser one (a desktop scaled up) it grows
        // by the display's density, so the window covers as much of the screen as it would at 96 dpi.
        bool scaleByDensity = false;
        bool fullscreen = false;
        bool vsync = true;
        int msaaSamples = 4;  // 0 for none; falls back to none when the display has no such mode
        bool hidden = false;  // for off-screen captures
        bool gles = false;    // an OpenGL ES 3.0 context through EGL instead of desktop OpenGL 3.3
    };
    struct CreateResult {
        std::unique_ptr<Window> window;
        std::string error;  // why there is no window
    };

    static CreateResult Create(const Settings& settings);
    static CreateResult Create() { return Create(Settings{}); }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Adds the event pump to Phase::Input; with vsync on, the display paces the app's frames.
    void AttachTo(App& app);
    // Reads the pending events now (AttachTo does it every frame).
    void PumpEvents();

    // The drawable size in pixels (larger than the window size on high-density displays).
    Vec2 size() const;
    bool fullscreen() const;
    // The window's place and size as it was before fullscreen, and whether it is fullscreen now.
    Placement placement() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    bool vsync() const;
    int msaaSamples() const;
    bool closeRequested() const;

    // Shows the frame drawn since the last call.
    void Present();

    struct Impl;
    // For the GL backend in this folder (engine/render/detail/WindowImpl.h).
    Impl& impl() { return *impl_; }

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
