#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/GlyphAtlas.h"
#include "engine/ui/detail/Utf8.h"

namespace engine {

namespace {
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
           a.rect.height == b.rect.height && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.wrap == b.wrap && a.truncate == b.truncate && a.bestFit == b.bestFit && a.minSize == b.minSize &&
           a.maxSize == b.maxSize;
}

// Glyphs are rasterised at a few sizes only, so that scale animations do not fill the atlas with
// every size they pass through; the quads are scaled from the nearest size at or above.
int PixelBucket(float pixels) {
    const int px = static_cast<int>(std::ceil(pixels - 0.01f));
    if (px <= 24) return std::max(px, 4);
    if (px <= 64) return (px + 3) / 4 * 4;
    return std::min((px + 15) / 16 * 16, 256);
}

// Window-aligned elements get their glyphs on whole pixels, which keeps small text crisp.
bool AxisAligned(const Mat4& m) { return std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f; }
}  // namespace

Text::Text() : font_(Font::Default()) {}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font) font_ = std::move(font);
}

const TextLayout& Text::LayoutIn(Rect rect) const {
    static const TextLayout none;
    if (!font_) return none;
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.rect = rect;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    s.truncate = truncate;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    Cache& c = cache_;
    if (c.valid && c.font == font_.get() && c.text == text && Same(c.settings, s)) return c.layout;
    // Into the kept buffers: a text that changes (a counter) is laid out again without allocating.
    c.text.assign(text);
    c.settings = s;
    c.font = font_.get();
    detail::DecodeUtf8(text, c.codePoints);
    TextLayout::ComputeInto(*font_, c.codePoints, s, c.layout);
    c.valid = true;
    return c.layout;
}

TextLayout Text::Layout() const {
    RectTransform* rt = rectTransform();
    return LayoutIn(rt ? rt->rect() : Rect{0, 0, 0, 0});
}

Vec2 Text::PreferredSize() const {
    if (!font_) return {0, 0};
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    return TextLayout::Compute(*font_, detail::DecodeUtf8(text), s).extent;
}

void Text::Draw(const DrawContext& ctx) const {
    if (!ctx.glyphs || !font_ || text.empty()) return;
    const TextLayout& layout = LayoutIn(ctx.rect);
    const float pixelScale = ctx.PixelScale();
    if (pixelScale <= 0.001f) return;
    const int px = PixelBucket(layout.fontSize * pixelScale);
    const float unitsPerPixel = layout.fontSize / static_cast<float>(px);  // element units per glyph texel
    const bool snap = AxisAligned(ctx.world);
    const Color fill = DrawColor(ctx.alpha);
    // The outline fades with the text it surrounds.
    Color edge = outlineColor;
    edge.a *= fill.a;

    // Quads for every glyph at one offset; outline copies first so the fill lies on top.
    auto pass = [&](Vec2 offset, Color c) {
        for (const TextLayout::Glyph& g : layout.glyphs) {
            if (g.code == U' ' || g.code == U'\n') continue;
            const detail::GlyphAtlas::Entry& e = ctx.glyphs->Get(*font_, g.code, px);
            if (e.width == 0) continue;
            Vec2 origin = g.pen + offset;
            if (snap) {
                // Round the pen to a window pixel, then return to element space.
                const Vec2 w = Vec2(ctx.world * Vec4(origin, 0, 1));
                origin += (glm::round(w) - w) / pixelScale;
            }
            const Rect r{origin.x + static_cast<float>(e.left) * unitsPerPixel,
                         origin.y + static_cast<float>(e.top - e.height) * unitsPerPixel,
                         static_cast<float>(e.width) * unitsPerPixel, static_cast<float>(e.height) * unitsPerPixel};
            ctx.AddRect(r, e.uvMin, e.uvMax, c, e.texture);
        }
    };
    if (outline && outlineWidth > 0 && edge.a > 0.001f) {
        const float d = outlineWidth;
        const Vec2 offsets[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d * 0.7f, d * 0.7f}, {-d * 0.7f, d * 0.7f},
                                 {d * 0.7f, -d * 0.7f}, {-d * 0.7f, -d * 0.7f}};
        for (const Vec2& o : offsets) pass(o, edge);
    }
    pass({0, 0}, fill);
}

}  // namespace engine
