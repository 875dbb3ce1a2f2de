/*
 * Draws rank icons from formulas. RankIconTexels splits a rank into tier and grade, asks Emblem
 * for each texel's signed distance to the tier's shape, and blends soft-edged layers from the dark
 * rim up to the grade's pips. MakeRankIcon turns those texels into a texture. Shapes are combined
 * through their distances: min joins two, and max with a negated distance cuts one out of another.
 */
#include "content/data/RankIconArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include "engine/render/Graphics.h"
#include "engine/ui/Ui.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// Signed distances over [-1, 1]² (y up), negative inside.
float Disc(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
float Rect(Vec2 p, Vec2 c, Vec2 half) {
    // `q` is how far the point lies beyond the half size on each axis. The first term measures
    // outside the box, the second inside: for half sizes 0.14 and 0.2 the centre gives -0.14.
    const Vec2 q = glm::abs(p - c) - half;
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}
// Polygons are short fixed lists: they live on the stack, as the distance runs once per texel.
float Poly(Vec2 p, std::span<const Vec2> v) {
    // `d` stays a squared distance until the return, so one square root is enough. The list must
    // not be empty.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        // The clamp keeps the nearest point on the edge between its two corners. Neighbouring
        // corners must differ, as the edge's squared length is the divisor.
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Each edge that crosses the point's level on one side flips the sign, so an odd number of
        // crossings means inside, whichever way the corners run. Pairing >= with < counts a corner
        // at exactly that level once.
        const bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}
float Poly(Vec2 p, std::initializer_list<Vec2> v) { return Poly(p, std::span<const Vec2>(v.begin(), v.size())); }

constexpr int kMostStarPoints = 12;
struct StarOutline {
    std::array<Vec2, kMostStarPoints * 2> corners{};
    std::size_t count = 0;
    // The span points into this object. Using it on a temporary works within one expression, as in
    // Emblem, but it must not be stored.
    std::span<const Vec2> view() const { return {corners.data(), count}; }
};
// Corners alternate between the outer and inner radius, starting with a tip at `turn`, which is
// straight up at 90. Five points put a corner every 36 degrees. The cap on `points` keeps the
// writes inside the array.
StarOutline Star(Vec2 c, int points, float outer, float inner, float turn = 90) {
    StarOutline v;
    points = std::min(points, kMostStarPoints);
    for (int i = 0; i < points * 2; ++i) {
        const float a = (turn + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * engine::kDeg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        v.corners[v.count++] = c + Vec2{r * std::cos(a), r * std::sin(a)};
    }
    return v;
}

// The emblem of each tier, centred a little above the middle to leave room for the pips.
float Emblem(int tier, Vec2 p) {
    const Vec2 c{0, 0.12f};
    switch (tier) {
        case 0:  // bronze: a shield
            return Poly(p, {{-0.55f, 0.7f}, {0.55f, 0.7f}, {0.55f, 0.05f}, {0, -0.55f}, {-0.55f, 0.05f}});
        case 1: {  // silver: a shield with two wings
            const float shield = Poly(p, {{-0.35f, 0.6f}, {0.35f, 0.6f}, {0.35f, 0.05f}, {0, -0.45f}, {-0.35f, 0.05f}});
            const float wings = std::min(Poly(p, {{-0.4f, 0.5f}, {-0.95f, 0.75f}, {-0.8f, 0.1f}, {-0.4f, 0.0f}}),
                                         Poly(p, {{0.4f, 0.5f}, {0.95f, 0.75f}, {0.8f, 0.1f}, {0.4f, 0.0f}}));
            return std::min(shield, wings);
        }
        case 2:  // gold: a five-pointed star
            return Poly(p, Star(c, 5, 0.78f, 0.34f).view());
        case 3:  // diamond: a cut gem
            return Poly(p, {{-0.7f, 0.45f}, {-0.35f, 0.8f}, {0.35f, 0.8f}, {0.7f, 0.45f}, {0, -0.55f}});
        case 4: {  // master: a laurel ring around a dot
            // Taking the absolute distance to a circle of 0.6 and subtracting 0.12 leaves a band
            // from radius 0.48 to 0.72. At the top it spans heights 0.6 to 0.84, so the box from
            // 0.55 to 0.95 cuts right through it.
            const float ring = std::abs(Disc(p, c, 0.6f)) - 0.12f;
            const float gap = Rect(p, {0, 0.75f}, {0.14f, 0.2f});
            return std::min(std::max(ring, -gap), Disc(p, c, 0.25f));
        }
        case 5:  // grandmaster: two stars side by side
            return std::min(Poly(p, Star({-0.42f, 0.15f}, 5, 0.5f, 0.22f).view()), Poly(p, Star({0.42f, 0.15f}, 5, 0.5f, 0.22f).view()));
        case 6:  // king: a crown
            return Poly(p, {{-0.75f, -0.3f}, {0.75f, -0.3f}, {0.8f, 0.6f}, {0.4f, 0.2f}, {0, 0.8f}, {-0.4f, 0.2f}, {-0.8f, 0.6f}});
        case 7: {  // car god: a flame
            const float body = Disc(p, {0, -0.1f}, 0.45f);
            const float tip = Poly(p, {{-0.44f, -0.05f}, {0.44f, -0.05f}, {0.1f, 0.85f}, {0, 0.45f}, {-0.25f, 0.7f}});
            return std::min(body, tip);
        }
        default: {  // car saint: a sun ringed by rays
            // Cutting a disc of 0.5 out of the star leaves a thin band that joins the rays, since
            // the inner corners lie at 0.55, and a clear gap around the sun of 0.38.
            const float rays = std::max(Poly(p, Star(c, 12, 0.88f, 0.55f).view()), -Disc(p, c, 0.5f));
            return std::min(Disc(p, c, 0.38f), rays);
        }
    }
}

constexpr std::array<Color, 9> kTierColors = {{{0.80f, 0.50f, 0.20f, 1}, {0.75f, 0.80f, 0.86f, 1}, {1.00f, 0.79f, 0.20f, 1},
                                               {0.40f, 0.85f, 1.00f, 1}, {0.62f, 0.36f, 1.00f, 1}, {1.00f, 0.36f, 0.36f, 1},
                                               {1.00f, 0.62f, 0.10f, 1}, {0.20f, 0.88f, 0.54f, 1}, {1.00f, 0.96f, 0.80f, 1}}};

// Alpha takes the larger value, so a layer drawn over an opaque texel leaves it opaque.
Color Blend(Color under, Color over, float alpha) {
    return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
            under.b + (over.b - under.b) * alpha, std::max(under.a, alpha * over.a)};
}

// The edge fades over one texel: 1 from half a texel inside, 0.5 on the outline and 0 from half a
// texel outside.
float Coverage(float distance, float texel) { return std::clamp(0.5f - distance / texel, 0.0f, 1.0f); }

}  // namespace

engine::SpriteTexels RankIconTexels(int rank) {
    // The clamp keeps the tier within the nine colours. Rank 13 is tier 2, grade 4; rank 44 is
    // tier 8, grade 5.
    rank = std::clamp(rank, 0, 44);
    const int tier = rank / 5, grade = rank % 5 + 1;
    const Color fill = kTierColors[static_cast<std::size_t>(tier)];
    const Color edge{fill.r * 0.45f, fill.g * 0.45f, fill.b * 0.45f, 1};
    const Color pip{1, 1, 1, 1};
    const int n = kRankIconSize;
    const float texel = 2.0f / n;
    engine::SpriteTexels out;
    out.width = out.height = n;
    out.rgba.resize(static_cast<std::size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples are taken at texel centres, and y is flipped because row 0 is the top of the
            // icon.
            const Vec2 p{(x + 0.5f) * texel - 1, 1 - (y + 0.5f) * texel};
            // Scaled up a little so the emblem fills the upper part; the pips sit below it.
            const Vec2 q = (p - Vec2{0, 0.2f}) * 1.35f;
            // Multiplying the point by 1.35 draws the emblem at about 0.74 of its size; dividing
            // the distance by the same factor brings it back to icon units, so rim and fade keep
            // their widths.
            const float d = Emblem(tier, q) / 1.35f;
            Color c{0, 0, 0, 0};
            // The rim reaches 0.06 beyond the shape and is laid first, so the fill covers all but
            // its outer band.
            c = Blend(c, edge, Coverage(d - 0.06f, texel));
            c = Blend(c, fill, Coverage(d, texel));
            // A highlight on the upper-left keeps the emblem from looking flat.
            if (d < 0) c = Blend(c, Color{1, 1, 1, 1}, 0.25f * Coverage(Disc(p, {-0.25f, 0.55f}, 0.25f), texel * 8));
            for (int i = 0; i < grade; ++i) {
                // Centres the row for any grade: four pips stand at -0.51, -0.17, 0.17 and 0.51, a
                // single one at 0.
                const float px = (static_cast<float>(i) - (grade - 1) * 0.5f) * 0.34f;
                const float dp = Disc(p, {px, -0.78f}, 0.13f);
                c = Blend(c, edge, Coverage(dp - 0.05f, texel));
                c = Blend(c, pip, Coverage(dp, texel));
            }
            const std::size_t at = static_cast<std::size_t>((y * n + x) * 4);
            out.rgba[at + 0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            out.rgba[at + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            out.rgba[at + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            out.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
        }
    }
    return out;
}

// Without a texture store the sprite is empty. Otherwise a presenting run draws the texels and
// requests a texture on each call, so callers should keep the result.
engine::Sprite MakeRankIcon(int rank) {
    engine::TextureStore* store = engine::Ui::textures();
    if (!store) return {};
    engine::Sprite s;
    if (engine::Graphics::HasCurrent() && !engine::Graphics::Current().presenting()) {
        // Never shown in a run that presents nothing: the size alone.
        s.size = engine::Vec2(static_cast<float>(kRankIconSize));
        return s;
    }
    const engine::SpriteTexels t = RankIconTexels(rank);
    s.texture = store->CreateTexture({t.width, t.height, true, false}, t.rgba);
    s.size = {static_cast<float>(t.width), static_cast<float>(t.height)};
    return s;
}

}  // namespace content
