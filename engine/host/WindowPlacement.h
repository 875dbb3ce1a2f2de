// The window's place, size and fullscreen state kept across runs, as the plain preference
// "windowPlacement" ("x y width height fullscreen"). Main thread only.
#pragma once

#include <optional>

#include "engine/render/Window.h"

namespace engine {

class WindowPlacement {
public:
    // The saved placement, if one was saved and reads back whole with a sane size.
    static std::optional<Window::Placement> Load();
    // Sets the preference (written with the next Prefs::Save); a placement without a size is skipped.
    static void Save(const Window::Placement& placement);

    static constexpr const char* Key = "windowPlacement";
};

}  // namespace engine
