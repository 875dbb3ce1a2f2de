// The 2D layer drawn over the 3D frame: textured, tinted quads in window pixels (origin bottom-left,
// y up), in submission order, optionally clipped to a rectangle. The UI fills it every frame; both
// render backends consume it and count it like the 3D draw list. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A texture owned by the render backend, named by a small integer; 0 is a plain white texel.
using TextureId = std::uint32_t;

struct TextureDesc {
    int width = 0;
    int height = 0;
    bool linearFilter = true;
    bool singleChannel = false;  // one byte per texel (alpha for glyph atlases) instead of RGBA8
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// One quad: four corners in window pixels (counter-clockwise from bottom-left), their texture
// coordinates, a tint, a texture and an optional clip rectangle. Texture coordinates start at the
// image's bottom-left and grow right and up, like window pixels, so the default ones show an image
// upright.
struct Quad2D {
    Vec2 corners[4];
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color{1, 1, 1, 1};
    TextureId texture = 0;
    bool clipped = false;
    Rect clip;
};

class DrawList2D {
public:
    void Clear() { quads_.clear(); }
    void Add(const Quad2D& q) { quads_.push_back(q); }
    // Axis-aligned rectangle with a sub-rectangle of the texture.
    void AddRect(Rect r, Color color, TextureId texture = 0, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    std::span<const Quad2D> quads() const { return quads_; }

private:
    std::vector<Quad2D> quads_;
};

// Texture storage the UI needs from a backend (sprites drawn in code, glyph atlases).
class TextureStore {
public:
    virtual ~TextureStore() = default;
    // Creates a texture from tightly packed texels (RGBA8, or one byte each when singleChannel), top
    // row first as images and glyph bitmaps come. A single-channel texel is coverage: it draws as
    // white with that alpha, times the quad's colour.
    virtual TextureId CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> texels) = 0;
    // Replaces a sub-rectangle of a texture (a glyph atlas grows in place); x, y count texels from the
    // top-left, as the texel rows are stored. A rectangle outside the texture is ignored.
    virtual void UpdateTexture(TextureId id, int x, int y, int width, int height,
                               std::span<const std::uint8_t> texels) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
};

}  // namespace engine
