// A typeface shipped in the resources and read with FreeType: metrics in em units (a font size of
// 1) for layout, and glyph coverage bitmaps at a pixel size for the glyph atlas. Fonts are shared
// and cached by resource name; Default() is the subset of Noto Sans CJK SC made by
// scripts/make-fonts, which holds every character of the game's texts (Chinese, Japanese, Korean,
// Latin, Cyrillic). A character outside a font draws as its box glyph. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One rendered glyph: coverage rows from the top, and where they sit relative to the pen on the
// baseline, in pixels (left is rightwards, top is upwards).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class Font {
public:
    // The font file a resource name gives ("Fonts/NotoSansCJKjp-Regular.otf"), or nullptr (logged)
    // when there is none or FreeType cannot read it. Read once: repeated calls share one Font.
    static std::shared_ptr<Font> FromResources(std::string_view name);
    // The font in a file's bytes, or nullptr when FreeType cannot read them; `name` is for the log.
    static std::shared_ptr<Font> FromBytes(std::string bytes, std::string name);
    // FromResources(kDefaultName).
    static std::shared_ptr<Font> Default();
    static constexpr std::string_view kDefaultName = "Fonts/NotoSansCJKsc-Regular.otf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A number unique to this font for the process, used to key atlas entries.
    std::uint32_t uid() const { return uid_; }
    const std::string& family() const { return family_; }
    const std::string& name() const { return name_; }

    // Em-unit metrics: multiply by the font size.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }
    float Advance(char32_t c) const;
    bool HasGlyph(char32_t c) const;

    GlyphBitmap Rasterize(char32_t c, int pixelSize) const;

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string name);

    std::unique_ptr<Face> face_;
    std::string name_;
    std::string family_;
    std::uint32_t uid_;
    float ascender_ = 0.8f;
    float descender_ = -0.2f;
    float lineHeight_ = 1.2f;
};

}  // namespace engine
