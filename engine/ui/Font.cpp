/*
 * Wraps one FreeType face per font and serves layout with em-unit measurements and the atlas with
 * coverage bitmaps. A font's bytes pass through FromBytes, which opens the face over them, and
 * then to the constructor, which divides the face's metrics by its em size. Measuring reads
 * unscaled font units, so it does not depend on the pixel size Rasterize last set on the face. The
 * const methods fill caches inside the shared face, so even reading a font changes state.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
FT_Library Library() {
    // Lives for the process: fonts are shared process-wide and may outlive any app.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::Error("FreeType could not start");
        // The static keeps the outcome, so a failed start is not tried again.
        return l;
    }();
    return library;
}

std::uint32_t NextUid() {
    static std::uint32_t next = 1;
    return next++;
}

}  // namespace

struct Font::Face {
    std::string bytes;  // FreeType reads the face from here for as long as it lives
    FT_Face face = nullptr;
    // Glyph lookups and advances are asked for on every layout, so they are remembered.
    mutable std::unordered_map<char32_t, FT_UInt> indices;
    mutable std::unordered_map<char32_t, float> advances;
    // Size last set on the face, 0 before the first; Rasterize compares against it.
    mutable int pixelSize = 0;

    ~Face() {
        // Runs before the members are destroyed, so bytes still exists while FreeType closes the
        // face. The face is null when opening failed.
        if (face) FT_Done_Face(face);
    }
    FT_UInt Index(char32_t c) const {
        auto it = indices.find(c);
        if (it != indices.end()) return it->second;
        // Index 0, FreeType's missing glyph, is remembered like any other.
        return indices[c] = FT_Get_Char_Index(face, c);
    }
};

Font::Font(std::unique_ptr<Face> face, std::string name)
    : face_(std::move(face)), name_(std::move(name)), uid_(NextUid()) {
    // Read through face_, because the parameter has already been moved from.
    FT_Face f = face_->face;
    family_ = f->family_name ? f->family_name : "";
    const float em = static_cast<float>(f->units_per_EM > 0 ? f->units_per_EM : 1000);
    ascender_ = static_cast<float>(f->ascender) / em;
    descender_ = static_cast<float>(f->descender) / em;
    lineHeight_ = static_cast<float>(f->height) / em;
    // descender_ is negative, so subtracting adds the depth: 0.88 - (-0.12) gives 1.0.
    if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string name) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    // Moved in before the face is opened: FreeType keeps the pointer without copying, so the bytes
    // must already be where they will stay.
    face->bytes = std::move(bytes);
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                           static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
        face->face = nullptr;
        Log::Error("font could not be read: " + name);
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    return std::shared_ptr<Font>(new Font(std::move(face), std::move(name)));
}

std::shared_ptr<Font> Font::FromResources(std::string_view name) {
    // Read once for the process, whichever reader is installed later (a font is the same file in
    // every set of resources, and glyph atlas entries are keyed by the font).
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (auto bytes = Resources::Load(name))
        font = FromBytes(std::move(*bytes), std::string(name));
    else
        Log::Error("no font in the resources at " + std::string(name) + " (scripts/make-fonts makes it)");
    // A null result is stored too, so a missing or unreadable font is logged once and later calls
    // quietly return nullptr.
    cache.emplace(std::string(name), font);
    return font;
}

std::shared_ptr<Font> Font::Default() { return FromResources(kDefaultName); }

float Font::Advance(char32_t c) const {
    auto it = face_->advances.find(c);
    if (it != face_->advances.end()) return it->second;
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives font units: 500 in a face of 1000 units per em becomes 0.5, or 20 at
    // font size 40.
    FT_Get_Advance(face_->face, face_->Index(c), FT_LOAD_NO_SCALE, &advance);
    const float em = static_cast<float>(face_->face->units_per_EM > 0 ? face_->face->units_per_EM : 1000);
    return face_->advances[c] = static_cast<float>(advance) / em;
}

bool Font::HasGlyph(char32_t c) const { return face_->Index(c) != 0; }

GlyphBitmap Font::Rasterize(char32_t c, int pixelSize) const {
    GlyphBitmap out;
    FT_Face f = face_->face;
    if (pixelSize <= 0) return out;
    if (face_->pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
        face_->pixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f, face_->Index(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return out;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bm = f->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    // Source rows are pitch bytes apart, which can exceed the width, so they are copied row by row
    // into tightly packed ones.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return out;
}

}  // namespace engine
