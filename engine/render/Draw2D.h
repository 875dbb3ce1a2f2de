// The 2D layer drawn over the 3D frame: textured, tinted quads in window pixels (origin bottom-left,
// y up), in submission order, optionally clipped to a rectangle, and between them the pieces of 3D
// figures shown inside the UI. The UI fills it every frame; both render backends consume it and count
// it like the 3D draw list. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Material;
class Mesh;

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

// One piece of a 3D figure inside the 2D layer: a mesh's index range with a material (Lit or Unlit),
// drawn after the quads added before it and under those added after it. `model` maps mesh space to
// window pixels in x and y, and z (into the screen, as in the left-handed world) to pixels as well. The pieces of one figure
// share depth from its first piece on, so each figure is depth-correct in itself and covers what
// the layer drew before it. Lit pieces take the layer's own fixed light, not the scene's.
struct Model2D {
    const Mesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float alpha = 1;            // below 1 the piece blends (a fading panel's figure)
    bool firstOfFigure = true;  // depth starts afresh here
    bool clipped = false;
    Rect clip;
    std::size_t beforeQuad = 0;  // set by DrawList2D::AddModel: the number of quads before it
};

class DrawList2D {
public:
    void Clear() {
        quads_.clear();
        models_.clear();
    }
    void Add(const Quad2D& q) { quads_.push_back(q); }
    // Adds a figure piece after the quads added so far.
    void AddModel(const Model2D& m) {
        models_.push_back(m);
        models_.back().beforeQuad = quads_.size();
    }
    bool empty() const { return quads_.empty() && models_.empty(); }
    // Axis-aligned rectangle with a sub-rectangle of the texture.
    void AddRect(Rect r, Color color, TextureId texture = 0, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    std::span<const Quad2D> quads() const { return quads_; }
    std::span<const Model2D> models() const { return models_; }

private:
    std::vector<Quad2D> quads_;
    std::vector<Model2D> models_;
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
