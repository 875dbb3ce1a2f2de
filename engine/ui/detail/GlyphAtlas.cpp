/*
 * Packs coverage images into shared texture pages and hands back their texture coordinates. Get
 * and White build their images once and cache the result, Add uploads an image and computes its
 * coordinates, and Allocate moves the cursor of the last page. Earlier pages are not revisited
 * once a new one starts.
 */
#include "engine/ui/detail/GlyphAtlas.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine::detail {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours in
}

std::pair<GlyphAtlas::Page*, Vec2> GlyphAtlas::Allocate(int w, int h) {
    auto fits = [&](Page& p) {
        // Moves the cursor to a new shelf when the row is full: at x = 2040 a width of 10 needs
        // 2051 texels, over 2048. The page is changed even if the height test then fails, which is
        // when a fresh page takes over.
        if (p.x + w + kPadding > kPageSize) {
            p.x = 0;
            p.y += p.shelfHeight + kPadding;
            p.shelfHeight = 0;
        }
        return p.y + h + kPadding <= kPageSize;
    };
    if (pages_.empty() || !fits(pages_.back())) {
        const std::vector<std::uint8_t> blank(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        TextureDesc desc{kPageSize, kPageSize, true, true};
        pages_.push_back({store_.CreateTexture(desc, blank)});
    }
    Page& p = pages_.back();
    const Vec2 at{static_cast<float>(p.x + kPadding), static_cast<float>(p.y + kPadding)};
    // One blank column stays between neighbours: a width of 10 at x = 0 fills texels 1 to 10, and
    // the next image starts at 12.
    p.x += w + kPadding;
    p.shelfHeight = std::max(p.shelfHeight, h + kPadding);
    // The pointer refers into pages_, so it must be used before another Allocate can grow the
    // vector.
    return {&p, at};
}

GlyphAtlas::Entry GlyphAtlas::Add(int width, int height, std::span<const std::uint8_t> coverage, bool extrude) {
    Entry e;
    const int ring = extrude ? 1 : 0;
    const int w = width + 2 * ring, h = height + 2 * ring;
    // An image larger than a page (absurd sizes) is left blank rather than overflowing.
    if (width <= 0 || height <= 0 || w >= kPageSize - 2 || h >= kPageSize - 2) return e;
    auto [page, at] = Allocate(w, h);
    // Clamping repeats the border: for a width of 2, framed columns 0 to 3 read source columns 0,
    // 0, 1, 1. The returned size and coordinates exclude this ring.
    if (extrude) {
        std::vector<std::uint8_t> framed(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                framed[static_cast<std::size_t>(y) * w + x] =
                    coverage[static_cast<std::size_t>(std::clamp(y - 1, 0, height - 1)) * width + std::clamp(x - 1, 0, width - 1)];
        store_.UpdateTexture(page->texture, static_cast<int>(at.x), static_cast<int>(at.y), w, h, framed);
    } else {
        store_.UpdateTexture(page->texture, static_cast<int>(at.x), static_cast<int>(at.y), w, h, coverage);
    }
    const Vec2 inner = at + Vec2(static_cast<float>(ring));
    e.texture = page->texture;
    e.width = width;
    e.height = height;
    const float k = 1.0f / kPageSize;
    // Texel rows run from the top of the page while v runs up from its bottom.
    e.uvMin = {inner.x * k, 1.0f - (inner.y + height) * k};
    e.uvMax = {(inner.x + width) * k, 1.0f - inner.y * k};
    return e;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, char32_t code, int pixelSize) {
    // The uid sits from bit 40 up, the size in bits 28 to 39 and the character in bits 0 to 27.
    // Keys stay distinct while sizes are below 4096 and uids below 2^24.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.uid()) << 40) |
                              (static_cast<std::uint64_t>(pixelSize & 0xFFF) << 28) | (code & 0x0FFFFFFF);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    const GlyphBitmap bm = font.Rasterize(code, pixelSize);
    Entry e = Add(bm.width, bm.height, bm.coverage);
    e.left = bm.left;
    e.top = bm.top;
    // Entries without a texture are cached as well, so an empty glyph is rasterised once.
    // References into an unordered_map survive later insertions.
    return entries_.emplace(key, e).first->second;
}

const GlyphAtlas::Entry& GlyphAtlas::White() {
    if (!white_) {
        // Filtering reads a texel around the point; the block's middle is white on every side.
        constexpr int kSide = 4;
        const std::vector<std::uint8_t> full(kSide * kSide, 255);
        Entry e = Add(kSide, kSide, full);
        const Vec2 middle = (e.uvMin + e.uvMax) * 0.5f;
        e.uvMin = e.uvMax = middle;
        white_ = e;
    }
    return *white_;
}

}  // namespace engine::detail
