// Sprites drawn in code, so the game needs no shipped art: white shapes with anti-aliased edges
// from signed distances, tinted by the Image that shows them. Panels, outlines, pills and shadows
// are nine-sliced; the rest are icons. Each is rasterised the first time it is asked for into the
// glyph atlas of the current render system's store (a white shape is coverage, so panels, icons
// and texts share one texture and batch); a coloured one would get a texture of its own. A run
// that presents nothing gets the sprite's size and border without texels. Main thread only.
//
// Names: panel, panel_outline, pill, shadow, circle, ring, glow, triangle, arrow, chevron, star,
// badge, check, cross, plus, play, heart, lock, gear, sound_on, sound_off.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

// RGBA8 texels of a sprite, rows from the top (as texture stores take them), with its nine-slice
// border.
struct SpriteTexels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Vec4 border{0, 0, 0, 0};
};

class SpriteFactory {
public:
    // The named sprite; nullopt for an unknown name or when no texture store exists.
    static std::optional<Sprite> Get(std::string_view name);
    static std::span<const std::string_view> Names();
    // The texels a name rasterises to (no texture made); nullopt for an unknown name.
    static std::optional<SpriteTexels> Rasterize(std::string_view name);
    // Forgets the textures made so far (their store has gone).
    static void Forget();
};

}  // namespace engine
