/*
 * Opens an SDL window with an OpenGL context and translates SDL's events into calls on Input,
 * Screen and App. Create starts video, sizes and opens the window, then makes the context current;
 * AttachTo hooks the event pump into the frame. From there each event goes through Impl::Handle,
 * which passes key and window events to their own handlers. Positions leave here in drawable
 * pixels with the origin at the bottom left, whereas SDL counts from the top left. Impl owns the
 * SDL handles and the video subsystem, and releases them together.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/StderrCapture.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/WindowImpl.h"

namespace engine {

namespace {

// The three ranges are mapped by offset, so SDLK_c becomes Key::A + 2. This holds only while Key
// keeps its letters, digits and function keys consecutive and in the same order as SDL's.
std::optional<Key> ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_BACKQUOTE: return Key::Backquote;
        default: return std::nullopt;
    }
}

// SDL reads these attributes when it creates the window and its context, so they must be set
// before SDL_CreateWindow.
void SetContextAttributes(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn off screen, with its own depth and samples (see GlRenderer), and only its
    // colour is copied to the window: a depth buffer or a multisampled visual there would be memory
    // spent for nothing (a whole frame's worth in a browser's canvas), and the latter narrows the
    // displays it runs on.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

// The asked-for size, shrunk (keeping its shape) to fit the usable area of the display it opens on.
SDL_Rect Fit(const Window::Settings& settings) {
    // The size is at least 1 × 1 from the start, which also keeps the divisions by r.w and r.h
    // below away from zero.
    SDL_Rect r{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, settings.width), std::max(1, settings.height)};
    int display = 0;
    // The position counts only if some display's usable area contains it; that display then
    // supplies the density and the limits below. Otherwise the window stays centred and display 0
    // is used.
    if (settings.position) {
        const SDL_Point at{static_cast<int>(settings.position->x), static_cast<int>(settings.position->y)};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_PointInRect(&at, &bounds)) {
                r.x = at.x;
                r.y = at.y;
                display = i;
            }
        }
    }
    float dpi = 0;
    // Densities up to 1.2 times 96 dpi are left alone. At 144 dpi the factor is 1.5, so 540 × 960
    // becomes 810 × 1440.
    if (settings.scaleByDensity && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 96 * 1.2f) {
        r.w = static_cast<int>(r.w * dpi / 96);
        r.h = static_cast<int>(r.h * dpi / 96);
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the 1.0 in the list means a window is
        // never enlarged. For 810 × 1440 on a usable area of 1920 × 1040, the height decides: 988
        // / 1440 is about 0.686, giving roughly 555 × 988.
        const float scale = std::min({1.0f, 0.95f * usable.w / r.w, 0.95f * usable.h / r.h});
        r.w = std::max(1, static_cast<int>(r.w * scale));
        r.h = std::max(1, static_cast<int>(r.h * scale));
    }
    return r;
}
}  // namespace

// The context goes before the window it was made for, and video shuts down last. The null tests
// matter because Create also drops an Impl that has no window or no context yet.
Window::Impl::~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Window::CreateResult Window::Create(const Settings& settings) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as fingers only
    // On X11 an ES context comes through EGL, as on a phone; SDL reads this when video starts.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, settings.gles ? "1" : "0");
    // The lambda limits the capture's lifetime to the one call that starts video.
    const int started = [] {
        // Probing for a desktop prints the misses (no Wayland runtime folder, ...) to stderr.
        StderrCapture quiet("video");
        return SDL_InitSubSystem(SDL_INIT_VIDEO);
    }();
    if (started != 0) return {nullptr, std::string("no video: ") + SDL_GetError()};
    // With no desktop to show on, SDL falls back to drivers that draw nowhere; a window there is
    // one nobody sees, so say so unless such a driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No Impl exists yet to do this in its destructor, so the subsystem is shut down by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, "no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to a desktop)"};
    }
    // From here on an early return cleans up through Impl's destructor. The error texts are copied
    // into the result before that destructor runs, so SDL's shutdown cannot disturb them.
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SetContextAttributes(settings.gles);
    const SDL_Rect place = Fit(settings);
    impl->window = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!impl->window) return {nullptr, std::string("cannot create the window: ") + SDL_GetError()};
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context)
        return {nullptr, std::string(settings.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                             SDL_GetError()};
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Records whether the driver accepted the swap interval, not merely that it was asked for,
    // since AttachTo lets the display pace the app on the strength of it. The interval applies to
    // the current context, so this must follow SDL_GL_MakeCurrent.
    impl->vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    // SDL starts text entry on its own; it follows Input's wish from the first pump on.
    SDL_StopTextInput();
    impl->RememberWindowed();
    // Gives Screen and Input the real drawable size, which may differ from the requested one,
    // before any event arrives.
    impl->SizeChanged();
    return {std::unique_ptr<Window>(new Window(std::move(impl))), {}};
}

// The hook captures this window and Impl keeps a plain pointer to the app, so the window must
// outlive the hook's last run and the app must outlive the window's last event.
void Window::AttachTo(App& app) {
    impl_->app = &app;
    // Before Input's latch (order 0), so this frame's events are in this frame's state.
    app.AddHook(Phase::Input, [this] { PumpEvents(); }, -100);
    if (impl_->vsync) app.SetPacedByDisplay(true);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e);
    // Input may have been reset since the last size change (Input::AttachTo starts it afresh).
    const Vec2 drawable = impl_->DrawableSize();
    if (Input::screenWidth() != static_cast<int>(drawable.x) || Input::screenHeight() != static_cast<int>(drawable.y))
        impl_->SizeChanged();
    // SDL's state is compared with Input's wish on each pump, so text entry is started or stopped
    // only when the two differ.
    const bool wantText = Input::textInputActive();
    if (wantText != static_cast<bool>(SDL_IsTextInputActive())) wantText ? SDL_StartTextInput() : SDL_StopTextInput();
}

Vec2 Window::Impl::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales window points to drawable pixels and turns y over. In a 540 × 960 window with a 1080 ×
// 1920 drawable, (100, 200) becomes (200, 1520). A window side of 0 falls back to a scale of 1
// instead of dividing by zero.
Vec2 Window::Impl::ToPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Vec2 drawable = DrawableSize();
    const float sx = w > 0 ? drawable.x / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? drawable.y / static_cast<float>(h) : 1.0f;
    return {x * sx, (static_cast<float>(h) - y) * sy};
}

void Window::Impl::SizeChanged() {
    const Vec2 size = DrawableSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Input::SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void Window::Impl::HandleKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    // Only the first press toggles, so holding the keys does not flip the window back and forth.
    // That press is not passed to Input.
    if (down && !key.repeat &&
        (key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)))) {
        SetFullscreen(!Fullscreen());
        return;
    }
    if (key.repeat) return;
    // Keys that ToKey does not know are dropped here.
    if (auto k = ToKey(key.keysym.sym)) Input::InjectKey(*k, down);
}

// Skipped in fullscreen so that the stored rectangle keeps the last windowed place and size, which
// placement() reports.
void Window::Impl::RememberWindowed() {
    if (Fullscreen()) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
}

// Focus and minimising are tracked apart, and Input hears only when their combination changes. If
// a window loses focus and is then minimised, the first event reports it inactive and the second
// reports nothing; it becomes active again once both are undone.
void Window::Impl::HandleWindowEvent(const SDL_WindowEvent& e) {
    const bool wasActive = focused && !minimised;
    switch (e.event) {
        // SDL sends this event for size changes made by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED: SizeChanged(); RememberWindowed(); break;
        case SDL_WINDOWEVENT_MOVED: RememberWindowed(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        // A browser tab put in the background (the page's visibility) is a window hidden.
        case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
        case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            // The app is null until AttachTo; a close before then is kept in closeRequested alone.
            if (app) app->Quit();
            break;
        default: break;
    }
    const bool active = focused && !minimised;
    if (active != wasActive) Input::InjectWindowActive(active);
}

void Window::Impl::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested = true;
            if (app) app->Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touches are skipped, as the same touch arrives
            // as a finger event and would count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN,
                                     ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::InjectPointerMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // With a flipped ("natural") wheel SDL reports reversed amounts; negating them
                // gives the same sign for either setting, so a reported y of -1 becomes 1.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::InjectScroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are fractions of the window, top-left origin.
            const Vec2 drawable = DrawableSize();
            // Fractions scale straight to the drawable, so ToPixels is not needed: y = 0.25 on a
            // height of 1920 gives 1440 from the bottom.
            const Vec2 p{e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
            if (e.type == SDL_FINGERMOTION)
                Input::InjectTouchMove(e.tfinger.fingerId, p);
            else
                Input::InjectTouch(e.tfinger.fingerId, e.type == SDL_FINGERDOWN, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key);
            break;
        case SDL_TEXTINPUT:
            Input::InjectText(e.text.text);
            break;
        default:
            break;
    }
}

Vec2 Window::size() const { return impl_->DrawableSize(); }

// SDL's desktop fullscreen value includes the plain fullscreen bit, so this is true for either
// kind.
bool Window::Impl::Fullscreen() const { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void Window::Impl::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Updates Screen and Input at once, without waiting for the size event to be pumped.
    SizeChanged();
}

bool Window::fullscreen() const { return impl_->Fullscreen(); }

Window::Placement Window::placement() const {
    const SDL_Rect& r = impl_->windowed;
    return {r.x, r.y, r.w, r.h, impl_->Fullscreen()};
}
void Window::SetFullscreen(bool on) { impl_->SetFullscreen(on); }

bool Window::vsync() const { return impl_->vsync; }
int Window::msaaSamples() const { return impl_->settings.msaaSamples; }
bool Window::closeRequested() const { return impl_->closeRequested; }

// With vsync on, the swap may wait for the display's refresh, which is what paces the frames.
void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

}  // namespace engine
