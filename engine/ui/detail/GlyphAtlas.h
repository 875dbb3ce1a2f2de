// Glyph bitmaps packed on demand into single-channel atlas pages of one texture store, keyed by
// font, character and pixel size, beside the white code-drawn sprites and a white block for plain
// colour, so that most of the UI draws from one texture and batches. Pages are filled shelf by
// shelf; a full page starts another.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Font;
}

namespace engine::detail {

class GlyphAtlas {
public:
    static constexpr int kPageSize = 2048;

    struct Entry {
        TextureId texture = 0;
        Vec2 uvMin{0, 0};  // bottom-left of the glyph
        Vec2 uvMax{0, 0};  // top-right
        int width = 0, height = 0, left = 0, top = 0;
    };

    explicit GlyphAtlas(TextureStore& store) : store_(store) {}
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph at this size, rasterised and packed the first time it is asked for.
    const Entry& Get(const Font& font, char32_t code, int pixelSize);
    // Packs a coverage image (rows from the top); an entry without texture when it cannot fit a page.
    // `extrude` repeats the edge texels one further all round, so that filtering at the image's
    // edge (a sprite stretched by nine slices) reads its own edge, not the empty gap beside it.
    Entry Add(int width, int height, std::span<const std::uint8_t> coverage, bool extrude = false);
    // A small fully covered block: texture coordinates inside it draw plain colour.
    const Entry& White();
    TextureStore& store() const { return store_; }
    std::size_t pageCount() const { return pages_.size(); }
    std::size_t glyphCount() const { return entries_.size(); }

private:
    struct Page {
        TextureId texture;
        int x = 0, y = 0, shelfHeight = 0;
    };
    // A free spot of w × h texels, starting a page if needed.
    std::pair<Page*, Vec2> Allocate(int w, int h);

    TextureStore& store_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::optional<Entry> white_;
};

}  // namespace engine::detail
