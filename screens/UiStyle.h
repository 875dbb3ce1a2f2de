// The screens' shared visual language: one palette, the text colours over light and dark panels,
// and the sizes every screen reuses, so buttons and panels look alike everywhere.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace screens::style {

inline constexpr engine::Color ink{0.11f, 0.16f, 0.32f, 1};         // text on light panels
inline constexpr engine::Color paper{1, 1, 1, 1};                    // text on dark panels
inline constexpr engine::Color panel{0.97f, 0.98f, 1, 0.97f};        // light rounded panels
inline constexpr engine::Color panelDark{0.09f, 0.15f, 0.33f, 0.86f};// dark rounded panels
inline constexpr engine::Color shade{0.02f, 0.05f, 0.14f, 0.6f};     // backdrops behind popups
inline constexpr engine::Color primary{1.0f, 0.62f, 0.13f, 1};       // the main action (orange)
inline constexpr engine::Color secondary{0.16f, 0.62f, 0.98f, 1};    // other actions (sky blue)
inline constexpr engine::Color reward{0.33f, 0.8f, 0.35f, 1};        // actions that play a video (green)
inline constexpr engine::Color quiet{0.62f, 0.68f, 0.8f, 1};         // cancel / close
inline constexpr engine::Color gold{1.0f, 0.82f, 0.25f, 1};
inline constexpr engine::Color danger{0.95f, 0.3f, 0.3f, 1};
inline constexpr engine::Color cyan{0, 1, 1, 1};                     // the player's own name

// The palette by name, as layout files name its colours.
struct NamedColor {
    std::string_view name;
    engine::Color color;
};
inline constexpr NamedColor kPalette[] = {{"ink", ink},         {"paper", paper},         {"panel", panel},   {"panelDark", panelDark},
                                          {"shade", shade},     {"primary", primary},     {"secondary", secondary},
                                          {"reward", reward},   {"quiet", quiet},         {"gold", gold},
                                          {"danger", danger},   {"cyan", cyan}};

inline std::optional<engine::Color> ColorNamed(std::string_view name) {
    for (const NamedColor& c : kPalette)
        if (c.name == name) return c.color;
    return std::nullopt;
}

}  // namespace screens::style
