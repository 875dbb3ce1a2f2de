// The window under Xvfb: SDL events reach engine/input in window pixels with y up, the window's
// focus and minimising reach it as its activity, and closing the window asks the app to quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

namespace {

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST(Window, ForwardsPointerKeysAndQuit) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    testing_support::HeadlessApp app;
    Window::Settings ws;
    ws.width = 300;
    ws.height = 500;
    ws.hidden = true;
    ws.vsync = false;
    auto created = Window::Create(ws);
    ASSERT_TRUE(created.window) << created.error;
    Window& window = *created.window;
    Input::AttachTo(app.app());
    window.AttachTo(app.app());
    EXPECT_EQ(window.size(), Vec2(300, 500));
    EXPECT_EQ(Screen::width(), 300);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 40;
    Push(down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    Push(key);
    app.Frames(1);
    EXPECT_EQ(Input::screenHeight(), 500);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 460));
    EXPECT_TRUE(Input::GetKeyDown(Key::A));

    // A touch from the same window is a second pointer source: its position is a fraction of it.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    Push(touch);
    app.Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    app.Frames(1);
    EXPECT_TRUE(app.app().quitRequested());
    EXPECT_TRUE(window.closeRequested());
    Input::Reset();
}

struct ActivityStep {
    SDL_WindowEventID event;
    bool active;
};

// The window is active while it has the focus and is neither minimised nor hidden (a browser tab in
// the background); Input hears each change.
TEST(Window, FocusAndMinimisingReachInputAsTheWindowsActivity) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    testing_support::HeadlessApp app;
    Window::Settings ws;
    ws.hidden = true;
    ws.vsync = false;
    auto created = Window::Create(ws);
    ASSERT_TRUE(created.window) << created.error;
    Input::AttachTo(app.app());
    created.window->AttachTo(app.app());
    app.Frames(1);
    EXPECT_TRUE(Input::windowActive());

    const ActivityStep steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {SDL_WINDOWEVENT_MINIMIZED, false},  {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_RESTORED, true},    {SDL_WINDOWEVENT_FOCUS_LOST, false},
        {SDL_WINDOWEVENT_RESTORED, false},   {SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {SDL_WINDOWEVENT_HIDDEN, false},     {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_SHOWN, true},
    };
    int n = 0;
    for (const ActivityStep& step : steps) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = step.event;
        Push(e);
        app.Frames(1);
        EXPECT_EQ(Input::windowActive(), step.active) << "after step " << n;
        ++n;
    }
    Input::Reset();
}

TEST(Window, ASizeTooLargeForTheDisplayIsFittedKeepingItsShape) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    Window::Settings ws;
    ws.hidden = true;
    ws.vsync = false;
    ws.width = 4000;
    ws.height = 8000;
    ws.position = Vec2(-50000, -50000);  // off every display: centred instead
    auto created = Window::Create(ws);
    ASSERT_TRUE(created.window) << created.error;
    const Window::Placement p = created.window->placement();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(p.height, usable.h);
    EXPECT_LE(p.width, usable.w);
    EXPECT_NEAR(static_cast<double>(p.height) / p.width, 2.0, 0.01);
    EXPECT_GE(p.x, usable.x);
    EXPECT_GE(p.y, usable.y);
}

}  // namespace
