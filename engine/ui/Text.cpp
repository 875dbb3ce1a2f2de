#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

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

constexpr std::size_t kMaxPages = 8;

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
    // A text scaled below its resting size (popping in, a panel opening) keeps the glyphs of its
    // resting size, drawn smaller, instead of visiting every size on the way.
    const RectTransform* rt = rectTransform();
    const float resting = rt ? rt->canvasScale() : pixelScale;
    const int px = PixelBucket(layout.fontSize * std::max(pixelScale, resting));
    const float unitsPerPixel = layout.fontSize / static_cast<float>(px);  // element units per glyph texel
    const bool snap = AxisAligned(ctx.world);
    const Color fill = DrawColor(ctx.alpha);
    // The outline fades with the text it surrounds.
    Color edge = outlineColor;
    edge.a *= fill.a;

    // The atlas pages the glyphs lie on, so that each pass below draws page by page: quads batch
    // per texture, and a text spread over two pages costs two draws a pass, not one a glyph.
    // With more pages than kept (never in practice), one pass a colour draws every glyph.
    TextureId pages[kMaxPages];
    std::size_t pageCount = 0;
    bool morePages = false;
    for (const TextLayout::Glyph& g : layout.glyphs) {
        if (g.code == U' ' || g.code == U'\n') continue;
        const TextureId t = ctx.glyphs->Get(*font_, g.code, px).texture;
        if (std::find(pages, pages + pageCount, t) != pages + pageCount) continue;
        if (pageCount < kMaxPages)
            pages[pageCount++] = t;
        else
            morePages = true;
    }

    // Quads for every glyph on one page at the given offsets; outline copies first so the fill
    // lies on top. The copies of one outline share a colour, so their order does not show.
    auto pass = [&](TextureId page, const Vec2* offsets, std::size_t offsetCount, Color c) {
        for (const TextLayout::Glyph& g : layout.glyphs) {
            if (g.code == U' ' || g.code == U'\n') continue;
            const detail::GlyphAtlas::Entry& e = ctx.glyphs->Get(*font_, g.code, px);
            if (e.width == 0 || (e.texture != page && !morePages)) continue;
            for (std::size_t i = 0; i < offsetCount; ++i) {
                Vec2 origin = g.pen + offsets[i];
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
        }
    };
    const std::size_t passes = morePages ? 1 : pageCount;
    if (outline && outlineWidth > 0 && edge.a > 0.001f) {
        const float d = outlineWidth;
        const Vec2 offsets[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d * 0.7f, d * 0.7f}, {-d * 0.7f, d * 0.7f},
                                 {d * 0.7f, -d * 0.7f}, {-d * 0.7f, -d * 0.7f}};
        for (std::size_t p = 0; p < passes; ++p) pass(pages[p], offsets, 8, edge);
    }
    const Vec2 none{0, 0};
    for (std::size_t p = 0; p < passes; ++p) pass(pages[p], &none, 1, fill);
}

}  // namespace engine
