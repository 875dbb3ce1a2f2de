/*
 * Makes the interface's panels and icons from formulas instead of image files. Each name maps to a
 * Shape whose distance function is sampled once per texel, and the distance becomes the alpha of a
 * white texel. Get turns those texels into a sprite, placing them in the glyph atlas or in a
 * texture of their own, and caches it by name. It needs the Ui's texture store to exist first,
 * while Rasterize works without one. Cached sprites refer to textures of the store they were made
 * with, and Forget drops them.
 */
#include "engine/ui/SpriteFactory.h"

#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/ui/Ui.h"
#include "engine/ui/detail/GlyphAtlas.h"

namespace engine {

namespace {
// Signed distances in a shape's own units: negative inside.
float Circle(Vec2 p, float r) { return glm::length(p) - r; }
// Shrinks the box by the radius, measures to that, then takes the radius off again, which rounds
// the corners. With half size 1 and radius 0.625, (1, 0) gives 0, on the edge, while (1, 1) gives
// about 0.26, outside the rounded corner.
float Box(Vec2 p, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A line with round ends: h is how far along a to b the nearest point lies, clamped to the ends. a
// and b must differ, or the division is by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed by a ray going right from p, so an odd number of crossings means inside;
// concave outlines work and the winding does not matter. Needs at least one point, and
// neighbouring points must differ.
float Polygon(Vec2 p, std::span<const Vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // One end is compared with >= and the other with <, so a ray through a shared vertex is
        // not counted twice.
        const bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}
float Union(float a, float b) { return std::min(a, b); }
// Negating a distance swaps inside and outside, so this keeps the part of a that lies outside b.
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

// Returns 2 × points vertices, alternating between the outer and inner radius. Five points step by
// 36 degrees, and a rotation of 90 puts the first tip straight up.
std::vector<Vec2> StarPoints(int points, float outer, float inner, float rotationDegrees) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (rotationDegrees + 180.0f * static_cast<float>(i) / points) * kDeg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

float Speaker(Vec2 p) {
    const std::array<Vec2, 6> body{{{-0.75f, -0.25f}, {-0.4f, -0.25f}, {0.05f, -0.62f}, {0.05f, 0.62f},
                                   {-0.4f, 0.25f}, {-0.75f, 0.25f}}};
    // Taking a constant off a distance grows the outline by that much and rounds its outer
    // corners; other shapes below do the same.
    return Polygon(p, body) - 0.04f;
}

// `count` rays from the centre, each a wedge of `share` of its sector, out to the unit circle.
float Rays(Vec2 p, int count, float share) {
    const float sector = 2 * kPi / static_cast<float>(count);
    const float a = std::atan2(p.y, p.x) + kPi;
    // Angle from the middle of the sector. For 12 rays a sector is 30 degrees, and a share of 0.45
    // fills 6.75 degrees to either side.
    const float off = std::abs(std::fmod(a, sector) - sector * 0.5f);
    const float r = glm::length(p);
    // Multiplying by r turns the angle into a length, so the edge blurs by a similar width near
    // the centre and far out.
    return std::max((off - sector * share * 0.5f) * r, r - 1);
}

// Cuts a ring with a triangle that opens to the right from the centre. thickness is half the
// band's width: radius 0.42 with 0.07 covers 0.35 to 0.49. The triangle ends at x = 2
// cos(halfAngle), which must lie beyond the ring's outer edge; at 48 degrees that is about 1.34.
float Arc(Vec2 p, float radius, float thickness, float halfAngleDegrees) {
    const float a = halfAngleDegrees * kDeg2Rad;
    const std::array<Vec2, 3> wedge{{{0, 0}, {2 * std::cos(a), -2 * std::sin(a)}, {2 * std::cos(a), 2 * std::sin(a)}}};
    const float ring = std::abs(Circle(p, radius)) - thickness;
    return Intersect(ring, Polygon(p, wedge));
}

// A shape: its distance function over [-1, 1]², a texture size and, for panels, the nine-slice
// border in texels. `soft` widens the edge into a blur (shadows and glows).
struct Shape {
    int size = 128;
    std::function<float(Vec2)> distance;
    float border = 0;
    float soft = 0;
};

// Built on first use and kept for the process. The keys are views of string literals, so views
// handed out by Names stay valid.
const std::map<std::string_view, Shape>& Shapes() {
    static const std::map<std::string_view, Shape> shapes = [] {
        std::map<std::string_view, Shape> m;
        // Panels: 128 texels, corners of 40 texels, sliced at 48.
        m["panel"] = {128, [](Vec2 p) { return Box(p, {1, 1}, 0.625f); }, 48};
        // The absolute value turns the filled box into a band along its edge, 0.05 to each side.
        // The box is 0.95 so that the band ends exactly at the texture's edge, 1.0.
        m["panel_outline"] = {128, [](Vec2 p) { return std::abs(Box(p, {0.95f, 0.95f}, 0.58f)) - 0.05f; }, 48};
        // A border of 63 leaves two texels in the middle to stretch, so the round ends keep their
        // shape.
        m["pill"] = {128, [](Vec2 p) { return Circle(p, 1.0f); }, 63};
        m["pill_outline"] = {128, [](Vec2 p) { return std::abs(Circle(p, 0.9f)) - 0.09f; }, 63};
        // The box stops at 0.6 to leave room for the blur, which reaches zero 0.38 further out, at
        // 0.98, just inside the texture.
        m["shadow"] = {128, [](Vec2 p) { return Box(p, {0.6f, 0.6f}, 0.35f); }, 60, 0.38f};
        m["circle"] = {128, [](Vec2 p) { return Circle(p, 0.98f); }};
        m["ring"] = {128, [](Vec2 p) { return std::abs(Circle(p, 0.86f)) - 0.12f; }};
        // Nearly all blur: it fades to nothing at 0.05 + 0.95 = 1, where the texture ends.
        m["glow"] = {128, [](Vec2 p) { return Circle(p, 0.05f); }, 0, 0.95f};
        m["rays"] = {128, [](Vec2 p) { return Rays(p, 12, 0.45f); }, 0, 0.35f};
        m["triangle"] = {128, [](Vec2 p) {
                             static const std::array<Vec2, 3> v{{{-0.85f, -0.72f}, {0.85f, -0.72f}, {0, 0.8f}}};
                             return Polygon(p, v) - 0.08f;
                         }};
        m["arrow"] = {128, [](Vec2 p) {
                          static const std::array<Vec2, 3> head{{{0.05f, -0.62f}, {0.88f, 0}, {0.05f, 0.62f}}};
                          // The shaft runs from x -0.9 to 0.1 and overlaps the head, which starts
                          // at 0.05, so no seam shows.
                          return Union(Polygon(p, head) - 0.06f, Box(p - Vec2(-0.4f, 0), {0.5f, 0.2f}, 0.08f));
                      }};
        m["chevron"] = {128, [](Vec2 p) {
                            return Union(Segment(p, {-0.3f, 0.6f}, {0.35f, 0}, 0.15f),
                                         Segment(p, {-0.3f, -0.6f}, {0.35f, 0}, 0.15f));
                        }};
        m["star"] = {128, [](Vec2 p) {
                         static const std::vector<Vec2> v = StarPoints(5, 0.94f, 0.42f, 90);
                         // Adding to p.y moves the star down by 0.06, since its top tip reaches
                         // 0.94 but its lowest tips only about -0.76.
                         return Polygon(p + Vec2(0, 0.06f), v) - 0.05f;
                     }};
        m["badge"] = {128, [](Vec2 p) {
                          static const std::vector<Vec2> v = StarPoints(12, 0.95f, 0.8f, 90);
                          return Polygon(p, v) - 0.03f;
                      }};
        m["check"] = {128, [](Vec2 p) {
                          return Union(Segment(p, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.14f),
                                       Segment(p, {-0.2f, -0.45f}, {0.66f, 0.52f}, 0.14f));
                      }};
        m["cross"] = {128, [](Vec2 p) {
                          return Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                                       Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f));
                      }};
        m["plus"] = {128, [](Vec2 p) {
                         return Union(Segment(p, {-0.65f, 0}, {0.65f, 0}, 0.15f), Segment(p, {0, -0.65f}, {0, 0.65f}, 0.15f));
                     }};
        m["play"] = {128, [](Vec2 p) {
                         static const std::array<Vec2, 3> v{{{-0.45f, -0.7f}, {0.75f, 0}, {-0.45f, 0.7f}}};
                         return Polygon(p, v) - 0.1f;
                     }};
        m["heart"] = {128, [](Vec2 p) {
                          // Two circles over a turned square.
                          const Vec2 q{std::abs(p.x), p.y};
                          // p.x was made positive above, so one circle at x 0.36 gives both lobes.
                          const float lobes = Circle(q - Vec2(0.36f, 0.3f), 0.42f);
                          // Turns by 45 degrees about (0, 0.1), so the box below stands on its
                          // corner and forms the point.
                          const Vec2 r{(q.x + q.y - 0.1f) * 0.7071f, (q.y - q.x - 0.1f) * 0.7071f};
                          const float point = Box(Vec2(r.x, r.y) - Vec2(0.0f, 0.0f), {0.45f, 0.45f}, 0.06f);
                          // The square is kept only below y 0.35, so its upper corner does not
                          // fill the notch between the lobes.
                          return Union(lobes, Intersect(point, p.y - 0.35f));
                      }};
        m["lock"] = {128, [](Vec2 p) {
                         const float body = Box(p - Vec2(0, -0.28f), {0.68f, 0.52f}, 0.14f);
                         // A ring kept only above y 0.25, which leaves the arch.
                         const float shackle = Intersect(std::abs(Circle(p - Vec2(0, 0.3f), 0.42f)) - 0.11f, -(p.y - 0.25f));
                         const float hole = Union(Circle(p - Vec2(0, -0.2f), 0.13f), Box(p - Vec2(0, -0.42f), {0.05f, 0.16f}, 0.04f));
                         // The keyhole is taken out last, so it cuts through everything joined
                         // before it.
                         return Subtract(Union(body, shackle), hole);
                     }};
        m["gear"] = {128, [](Vec2 p) {
                         float d = Circle(p, 0.66f);
                         for (int i = 0; i < 8; ++i) {
                             const float a = static_cast<float>(i) * 45.0f * kDeg2Rad;
                             // Rotates the point back by the tooth's angle, so one box on the x
                             // axis serves for all eight teeth. It spans 0.48 to 0.96 and so
                             // overlaps the disc of 0.66.
                             const Vec2 r{p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a)};
                             d = Union(d, Box(r - Vec2(0.72f, 0), {0.24f, 0.17f}, 0.06f));
                         }
                         return Subtract(d, Circle(p, 0.3f));
                     }};
        m["sound_on"] = {128, [](Vec2 p) {
                             return Union(Speaker(p), Union(Arc(p - Vec2(-0.05f, 0), 0.42f, 0.07f, 48),
                                                            Arc(p - Vec2(-0.05f, 0), 0.74f, 0.07f, 48)));
                         }};
        m["sound_off"] = {128, [](Vec2 p) {
                              return Union(Speaker(p), Union(Segment(p, {0.3f, -0.3f}, {0.85f, 0.3f}, 0.08f),
                                                             Segment(p, {0.3f, 0.3f}, {0.85f, -0.3f}, 0.08f)));
                          }};
        return m;
    }();
    return shapes;
}

// Samples the shape at each texel centre. Only alpha is written afterwards; colour stays white
// even where transparent, so filtering does not darken the edges and the tint can set the colour.
SpriteTexels Draw(const Shape& shape) {
    SpriteTexels out;
    out.width = out.height = shape.size;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 255);
    out.border = Vec4(shape.border);
    // The shape space is 2 wide, so at 128 texels one texel is 0.015625.
    const float unitsPerTexel = 2.0f / static_cast<float>(shape.size);
    // Edge width: about one texel, or the blur for soft shapes.
    const float edge = std::max(unitsPerTexel, shape.soft);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Texel centres with y growing upwards like the canvas; stored top row first.
            const Vec2 p{(static_cast<float>(x) + 0.5f) * unitsPerTexel - 1.0f,
                         (static_cast<float>(y) + 0.5f) * unitsPerTexel - 1.0f};
            const float d = shape.distance(p);
            // A hard edge is half covered at distance 0, full half a texel inside and empty half a
            // texel outside. A soft one is full at half the blur width inside and empty at the
            // whole width outside.
            float a = shape.soft > 0 ? 1.0f - glm::smoothstep(-edge * 0.5f, edge, d) : Clamp01(0.5f - d / edge);
            // Squaring makes the blur fall off faster towards its outer end.
            if (shape.soft > 0) a *= a;
            // Flips the rows, so y = 0, the bottom, lands in the last row; + 3 picks the alpha
            // byte.
            out.rgba[(static_cast<std::size_t>(out.height - 1 - y) * out.width + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    return out;
}

// Owns its names as strings, and std::less<> lets a string_view look them up without making one.
std::map<std::string, Sprite, std::less<>>& Cache() {
    static std::map<std::string, Sprite, std::less<>> cache;
    return cache;
}
}  // namespace

// Draws the texels afresh on every call and caches nothing; an unknown name gives nullopt.
std::optional<SpriteTexels> SpriteFactory::Rasterize(std::string_view name) {
    const auto& shapes = Shapes();
    auto it = shapes.find(name);
    if (it == shapes.end()) return std::nullopt;
    return Draw(it->second);
}

std::optional<Sprite> SpriteFactory::Get(std::string_view name) {
    TextureStore* store = Ui::textures();
    // Comes before the cache lookup, so without a store even a sprite made earlier is not
    // returned.
    if (!store) return std::nullopt;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (Graphics::PresentsNothing()) {
        // A run that presents nothing never shows a sprite: its size and border, without texels.
        const auto& shapes = Shapes();
        auto shape = shapes.find(name);
        if (shape == shapes.end()) return std::nullopt;
        Sprite s;
        s.size = Vec2(static_cast<float>(shape->second.size));
        s.border = Vec4(shape->second.border);
        // Returned with texture 0 and not cached, so it cannot stand in for the real sprite later.
        return s;
    }
    std::optional<SpriteTexels> texels = Rasterize(name);
    if (!texels) return std::nullopt;
    Sprite s;
    // White shapes (all of them today) join the glyph atlas as coverage, so panels, icons and
    // texts batch; a coloured one would keep a texture of its own.
    const bool white = [&] {
        // The AND of three bytes is 255 only when all three are. Fully transparent texels are
        // ignored, as their colour never shows.
        for (std::size_t i = 0; i < texels->rgba.size(); i += 4)
            if ((texels->rgba[i] & texels->rgba[i + 1] & texels->rgba[i + 2]) != 255 && texels->rgba[i + 3] != 0) return false;
        return true;
    }();
    detail::GlyphAtlas* atlas = white ? Ui::glyphs() : nullptr;
    if (atlas) {
        std::vector<std::uint8_t> coverage(texels->rgba.size() / 4);
        // The atlas takes one byte per texel, so only alpha is passed on.
        for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = texels->rgba[i * 4 + 3];
        const detail::GlyphAtlas::Entry e = atlas->Add(texels->width, texels->height, coverage, /*extrude=*/true);
        s.texture = e.texture;
        s.uvMin = e.uvMin;
        s.uvMax = e.uvMax;
    }
    // Reached with 0 when the shape is coloured, there is no atlas, or the atlas gave no texture.
    if (s.texture == 0) s.texture = store->CreateTexture({texels->width, texels->height, true, false}, texels->rgba);
    // The shape's own size in texels, not the atlas's, because the border is measured against it.
    s.size = {static_cast<float>(texels->width), static_cast<float>(texels->height)};
    s.border = texels->border;
    cache.emplace(std::string(name), s);
    return s;
}

// Names come in the map's sorted order, and the span stays valid for the process because the
// vector is static.
std::span<const std::string_view> SpriteFactory::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const auto& [name, shape] : Shapes()) v.push_back(name);
        return v;
    }();
    return names;
}

// Only empties the cache; the textures themselves are not destroyed here. The next Get draws each
// shape again.
void SpriteFactory::Forget() { Cache().clear(); }

}  // namespace engine
