/*
 * Stores a window placement as five space-separated numbers under one preference key and reads it
 * back, refusing the text as a whole instead of repairing parts of it.
 */
#include "engine/host/WindowPlacement.h"

#include <sstream>
#include <string>

#include "engine/prefs/Prefs.h"

namespace engine {

std::optional<Window::Placement> WindowPlacement::Load() {
    std::istringstream in(Prefs::GetString(Key));
    Window::Placement p;
    int fullscreen = 0;
    std::string rest;
    // Reading one token more has to fail: "0 0 800 600 1 7" leaves "7" over and is refused.
    if (!(in >> p.x >> p.y >> p.width >> p.height >> fullscreen) || (in >> rest)) return std::nullopt;
    if (p.width < 64 || p.height < 64 || p.width > 16384 || p.height > 16384) return std::nullopt;
    if (fullscreen != 0 && fullscreen != 1) return std::nullopt;
    p.fullscreen = fullscreen == 1;
    return p;
}

void WindowPlacement::Save(const Window::Placement& p) {
    if (p.width <= 0 || p.height <= 0) return;
    Prefs::SetString(Key, std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
                              std::to_string(p.height) + " " + (p.fullscreen ? "1" : "0"));
}

}  // namespace engine
