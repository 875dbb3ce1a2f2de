// The SDL side of Window, shared with the GL backend in this folder only.
#pragma once

#include <SDL.h>

#include "engine/render/Window.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Settings settings;
    bool vsync = false;
    bool closeRequested = false;
    bool focused = true;
    bool minimised = false;
    // The last windowed place and size, kept while fullscreen.
    SDL_Rect windowed{0, 0, 0, 0};
    App* app = nullptr;

    ~Impl();
    Vec2 DrawableSize() const;
    // Window points (origin top-left) to drawable pixels with y up.
    Vec2 ToPixels(float x, float y) const;
    void Handle(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& key);
    void SizeChanged();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void RememberWindowed();
    bool Fullscreen() const;
    void SetFullscreen(bool on);
};

}  // namespace engine
