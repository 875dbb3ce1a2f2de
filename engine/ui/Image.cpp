/*
 * Draws a sprite or a plain colour, whole or partly filled. Draw settles the texture and its
 * coordinates, then takes one of two paths. A partial radial fill becomes a fan of triangles over
 * the whole rectangle and ignores slicing; otherwise the rectangle becomes one piece or nine, each
 * trimmed to the filled range and queued. Pieces carry their texture coordinates along, so a
 * partial fill uncovers the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <vector>

#include "engine/ui/detail/GlyphAtlas.h"

namespace engine {

namespace {
struct Piece {
    Rect rect;
    Vec2 uvMin, uvMax;
};

// Interpolates linearly across the piece, whose width and height must not be zero.
Vec2 UvAt(const Piece& p, Vec2 local) {
    const Vec2 t{(local.x - p.rect.x) / p.rect.width, (local.y - p.rect.y) / p.rect.height};
    return p.uvMin + (p.uvMax - p.uvMin) * t;
}

// Nine pieces whose corners keep the sprite's border size (shrunk when the rectangle is smaller),
// written into `out` (a scratch list reused from frame to frame).
void Slice(Rect r, const Sprite& s, float unitsPerTexel, std::vector<Piece>& out) {
    // The border is in texels, ordered left, bottom, right, top, and is converted to element units
    // here.
    Vec4 b = s.border * unitsPerTexel;
    // When opposite borders don't fit, both shrink by the same factor: 40 + 40 in a width of 60
    // gives 0.75, so 30 each and no middle.
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    const Vec2 uvSpan = s.uvMax - s.uvMin;
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // Uses the border before shrinking, so a squeezed corner still shows its complete artwork. A
    // border of 10 on a sprite 100 wide takes a tenth of the texture span.
    const float us[4] = {s.uvMin.x, s.uvMin.x + uvSpan.x * s.border.x / s.size.x,
                         s.uvMax.x - uvSpan.x * s.border.z / s.size.x, s.uvMax.x};
    const float vs[4] = {s.uvMin.y, s.uvMin.y + uvSpan.y * s.border.y / s.size.y,
                         s.uvMax.y - uvSpan.y * s.border.w / s.size.y, s.uvMax.y};
    // Empty pieces, such as a missing border or a middle squeezed to nothing, are skipped, which
    // also spares Cut a division by zero.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.push_back({{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
}

// Keeps the part of a piece on the filled side of a cut along one axis.
std::optional<Piece> Cut(Piece p, int axis, float lo, float hi) {
    const float size = axis == 0 ? p.rect.width : p.rect.height;
    const float start = axis == 0 ? p.rect.x : p.rect.y;
    const float a = std::max(start, lo);
    const float b = std::min(start + size, hi);
    if (b <= a) return std::nullopt;
    // Trims the texture by the same fractions as the rectangle: a piece from 0 to 100 cut to 0 to
    // 25 keeps the first quarter of its texture range.
    const float t0 = (a - start) / size, t1 = (b - start) / size;
    const float u0 = p.uvMin[axis], u1 = p.uvMax[axis];
    p.uvMin[axis] = u0 + (u1 - u0) * t0;
    p.uvMax[axis] = u0 + (u1 - u0) * t1;
    if (axis == 0) {
        p.rect.x = a;
        p.rect.width = b - a;
    } else {
        p.rect.y = a;
        p.rect.height = b - a;
    }
    return p;
}

// Where a ray from the centre at `degrees` leaves the rectangle.
Vec2 Boundary(Rect r, float degrees) {
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    // Distance along the ray to the vertical sides, and below to the horizontal ones; the nearer
    // is where it leaves. A ray almost parallel to a side gets a huge distance so that the other
    // wins. In a 200 × 100 rectangle, 0° gives 100 and 1e30, which is the middle of the right
    // side.
    const float tx = std::abs(d.x) > 1e-6f ? r.width * 0.5f / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? r.height * 0.5f / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

void DrawRadial(const DrawContext& ctx, const Piece& whole, float amount, float startDegrees, bool clockwise,
                Color color, TextureId texture) {
    const Rect r = whole.rect;
    const float sweep = 360.0f * amount;
    // Angles grow counter-clockwise, so a clockwise fill begins at its far end. From 90° with
    // amount 0.25, lo is 0 and hi is 90: the top right quarter.
    const float lo = clockwise ? startDegrees - sweep : startDegrees;
    const float hi = lo + sweep;
    // Break the fan at the corners so that every triangle's outer edge lies on one side.
    static std::vector<float> angles;  // scratch: no allocation once it has grown
    angles.assign(1, lo);
    const float cornerAngle = std::atan2(r.height, r.width) * kRad2Deg;
    const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    // The range may start below 0 or pass 360, so the corners are repeated for each turn it
    // touches. For a square from -90 to 90, base -360 contributes -45 and base 0 contributes 45.
    for (float base = std::floor(lo / 360.0f) * 360.0f; base < hi; base += 360.0f)
        for (float k : corners)
            if (base + k > lo && base + k < hi) angles.push_back(base + k);
    std::sort(angles.begin(), angles.end());
    angles.push_back(hi);
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 a = Boundary(r, angles[i]), b = Boundary(r, angles[i + 1]);
        // A triangle passed as a quad by repeating its last corner.
        const Vec2 corners4[4] = {c, a, b, b};
        const Vec2 uv[4] = {UvAt(whole, c), UvAt(whole, a), UvAt(whole, b), UvAt(whole, b)};
        ctx.AddQuad(corners4, uv, color, texture);
    }
}

// Centres the largest rectangle of the sprite's proportions inside `r`: a square sprite in 200 ×
// 100 becomes 100 × 100, moved right by 50. Sizes that are not positive return `r` unchanged,
// which avoids dividing by zero.
Rect FitAspect(Rect r, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float want = spriteSize.x / spriteSize.y;
    if (r.width / r.height > want) {
        const float w = r.height * want;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / want;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}
}  // namespace

Vec2 Image::NativeSize() const {
    // Falls back to 100 × 100 when there is no sprite or no usable scale.
    if (!sprite || sprite->pixelsPerUnit <= 0) return {100, 100};
    return sprite->size / sprite->pixelsPerUnit;
}

void Image::Draw(const DrawContext& ctx) const {
    const Color c = DrawColor(ctx.alpha);
    // Plain colour comes from the atlas's white block, so it batches with the texts and sprites.
    const detail::GlyphAtlas::Entry* white = !sprite && ctx.glyphs ? &ctx.glyphs->White() : nullptr;
    const TextureId texture = sprite ? sprite->texture : white ? white->texture : 0;
    const Vec2 uvMin = sprite ? sprite->uvMin : white ? white->uvMin : Vec2(0, 0);
    const Vec2 uvMax = sprite ? sprite->uvMax : white ? white->uvMax : Vec2(1, 1);
    const float amount = Clamp01(fillAmount);
    // An empty fill must leave here, since the steps below expect a positive amount.
    if (fillMethod != FillMethod::None && amount <= 0) return;

    Rect r = ctx.rect;
    if (type == Type::Simple && preserveAspect && sprite) r = FitAspect(r, sprite->size);
    const bool sliced = type == Type::Sliced && sprite && sprite->HasBorder();

    if (fillMethod == FillMethod::Radial360 && amount < 1) {
        // Indexed by the value of fillOrigin, so the entries must keep the order of that enum.
        static constexpr float kStart[] = {180, 0, -90, 90};  // Left, Right, Bottom, Top
        DrawRadial(ctx, {r, uvMin, uvMax}, amount, kStart[static_cast<int>(fillOrigin)], fillClockwise, c, texture);
        return;
    }
    static std::vector<Piece> pieces;  // scratch: no allocation once it has grown
    pieces.clear();
    if (sliced) {
        // The floor of 0.01 stops a zero multiplier from zeroing the divisor. Larger multipliers
        // thin the borders: 20 texels at 100 per unit and multiplier 2 are 0.1 units.
        const float ppu = sprite->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 0.01f);
        Slice(r, *sprite, 1.0f / ppu, pieces);
    } else {
        pieces.push_back({r, uvMin, uvMax});
    }
    const bool linear = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical;
    const int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
    const float start = axis == 0 ? r.x : r.y;
    const float length = axis == 0 ? r.width : r.height;
    const bool fromEnd = fillOrigin == FillOrigin::Right || fillOrigin == FillOrigin::Top;
    // The filled range in element space: 200 units starting at 0 and filled by 0.25 cover 150 to
    // 200 from the right or top, 0 to 50 otherwise.
    const float lo = fromEnd ? start + length * (1 - amount) : start;
    const float hi = fromEnd ? start + length : start + length * amount;
    for (const Piece& p : pieces) {
        // Each piece is cut against the same range, so a sliced bar keeps its border sizes and
        // loses just the pieces or parts outside it. A full fill skips the cut.
        std::optional<Piece> kept = linear && amount < 1 ? Cut(p, axis, lo, hi) : std::optional<Piece>(p);
        if (kept) ctx.AddRect(kept->rect, kept->uvMin, kept->uvMax, c, texture);
    }
}

}  // namespace engine
