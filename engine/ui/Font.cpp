/*
 * Resolves a font pattern to a file with fontconfig, opens it with FreeType and answers layout and
 * drawing questions about its glyphs. Find looks in its cache first, then goes through
 * MatchPattern and Load to the constructor, which converts the metrics to em units. Glyph indices,
 * advances and the current pixel size are remembered in the Face, which even const methods modify,
 * so calls on one font must not overlap.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <map>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Started on the first call and never retried: after a failure this keeps returning null, and so
// does each Load.
FT_Library Library() {
    // Lives for the process: fonts are shared process-wide and may outlive any app.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::Error("FreeType could not start");
        return l;
    }();
    return library;
}

std::uint32_t NextUid() {
    static std::uint32_t next = 1;
    return next++;
}

struct Match {
    std::string file;
    int index = 0;
    std::string family;
};

std::optional<Match> MatchPattern(std::string_view pattern) {
    if (!FcInit()) return std::nullopt;
    // The view need not end in a null character, hence the temporary string, which lives until the
    // parse returns.
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(pattern).c_str()));
    if (!pat) return std::nullopt;
    // FcFontMatch expects a pattern that has been through both substitutions. It then returns the
    // nearest installed font, so a result does not mean that the requested family exists; Default
    // compares the names for this reason.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return std::nullopt;
    Match m;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // The returned strings belong to `found`, so they are copied into `m` before it is destroyed.
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) m.file = reinterpret_cast<char*>(file);
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) m.family = reinterpret_cast<char*>(family);
    FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
    FcPatternDestroy(found);
    if (m.file.empty()) return std::nullopt;
    return m;
}
}  // namespace

// Owns the FreeType face and closes it when the Font goes.
struct Font::Face {
    FT_Face face = nullptr;
    // Glyph lookups and advances are asked for on every layout, so they are remembered.
    mutable std::unordered_map<char32_t, FT_UInt> indices;
    mutable std::unordered_map<char32_t, float> advances;
    // The size last set on the face; 0 until the first successful Rasterize setup.
    mutable int pixelSize = 0;

    ~Face() {
        if (face) FT_Done_Face(face);
    }
    FT_UInt Index(char32_t c) const {
        auto it = indices.find(c);
        if (it != indices.end()) return it->second;
        // A character the font lacks is remembered too, as index 0.
        return indices[c] = FT_Get_Char_Index(face, c);
    }
};

Font::Font(std::unique_ptr<Face> face, std::string path)
    : face_(std::move(face)), path_(std::move(path)), uid_(NextUid()) {
    FT_Face f = face_->face;
    family_ = f->family_name ? f->family_name : "";
    // Fonts that are not scalable may report 0 units per em, so 1000 stands in to avoid dividing
    // by zero. An ascender of 880 in a 1000-unit em becomes 0.88.
    const float em = static_cast<float>(f->units_per_EM > 0 ? f->units_per_EM : 1000);
    ascender_ = static_cast<float>(f->ascender) / em;
    descender_ = static_cast<float>(f->descender) / em;
    lineHeight_ = static_cast<float>(f->height) / em;
    // The descender is negative, so subtracting it adds: 0.88 and -0.12 give a line height of 1.
    if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, path.c_str(), faceIndex, &face->face) != 0) {
        // Makes the destructor skip FT_Done_Face for a face that was never opened.
        face->face = nullptr;
        Log::Error("font could not be read: " + path);
        return nullptr;
    }
    // Selects lookup by Unicode code point, which is what Index passes in.
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    return std::shared_ptr<Font>(new Font(std::move(face), path));
}

std::shared_ptr<Font> Font::Find(std::string_view pattern) {
    // Failures are cached as null as well, so a missing pattern is searched for and reported here
    // only once. The cache also keeps its fonts alive, and std::less<> lets a string_view be
    // looked up without building a string.
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(pattern); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (auto m = MatchPattern(pattern)) font = Load(m->file, m->index);
    if (!font) Log::Error("no font matches \"" + std::string(pattern) + "\"");
    cache.emplace(std::string(pattern), font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static const std::string kFamily = "Noto Sans CJK SC";
    std::shared_ptr<Font> font = Find(kFamily);
    static bool warned = false;
    if (font && font->family() != kFamily && !warned) {
        warned = true;
        Log::Error("font " + kFamily + " is not installed (fonts-noto-cjk); using " + font->family() +
                   ", which may lack Chinese glyphs");
    }
    return font;
}

float Font::Advance(char32_t c) const {
    auto it = face_->advances.find(c);
    if (it != face_->advances.end()) return it->second;
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE yields font units whatever pixel size Rasterize has set: 500 units in a
    // 1000-unit em is 0.5, or 20 at font size 40.
    FT_Get_Advance(face_->face, face_->Index(c), FT_LOAD_NO_SCALE, &advance);
    const float em = static_cast<float>(face_->face->units_per_EM > 0 ? face_->face->units_per_EM : 1000);
    return face_->advances[c] = static_cast<float>(advance) / em;
}

// FreeType reserves index 0 for the missing-glyph shape.
bool Font::HasGlyph(char32_t c) const { return face_->Index(c) != 0; }

// Returns an empty bitmap on failure, and also for characters without ink such as a space, so
// callers cannot tell the two apart.
GlyphBitmap Font::Rasterize(char32_t c, int pixelSize) const {
    GlyphBitmap out;
    FT_Face f = face_->face;
    if (pixelSize <= 0) return out;
    if (face_->pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
        face_->pixelSize = pixelSize;
    }
    // Light hinting snaps shapes vertically only, which leaves their widths close to the unhinted
    // advances used for layout.
    if (FT_Load_Glyph(f, face_->Index(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return out;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bm = f->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    // Source rows are `pitch` bytes apart and may be padded, while the copy is packed to exactly
    // `width` per row. A copy is needed because the next glyph loaded reuses the face's slot.
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return out;
}

}  // namespace engine
