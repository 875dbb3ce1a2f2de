// The binary's manners as a desktop program: where an installed game finds its resources, the log
// file in the user's state folder, the window's remembered place, and the screenshot key.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/fwd.h"
#include "engine/render/Window.h"

namespace engine {
class Engine;
}

namespace desktop {

// The resources folder an installed binary carries beside it (<prefix>/share/snowball/resources for
// <prefix>/bin/snowball), when there is one.
std::optional<std::filesystem::path> InstalledResources();

// $XDG_STATE_HOME/snowball/snowball.log (default ~/.local/state/...), or none without a home.
std::optional<std::filesystem::path> DefaultLogFile();

// The window's place from the preferences, if one was saved and reads back whole.
std::optional<engine::Window::Placement> SavedPlacement();
void SavePlacement(const engine::Window::Placement& placement);

// F12 writes the frame to the user's pictures folder as snowball-<date>-<time>.png.
void AttachScreenshotKey(engine::Engine& engine);

}  // namespace desktop
