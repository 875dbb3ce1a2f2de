// A typeface found through fontconfig and read with FreeType: metrics in em units (a font size of
// 1) for layout, and glyph coverage bitmaps at a pixel size for the glyph atlas. Fonts are shared
// and cached by pattern; Default() is Noto Sans CJK SC, which covers Chinese, Japanese, Korean,
// Latin and Cyrillic. Main thread only.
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
    // The best match fontconfig gives for a pattern ("Noto Sans CJK SC", "Noto Sans CJK JP:bold"),
    // or nullptr when the matched file cannot be read. Repeated calls share one Font.
    static std::shared_ptr<Font> Find(std::string_view pattern);
    // A font file read directly; nullptr when FreeType cannot open it.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    // Find("Noto Sans CJK SC"); logs an error once when that family is not installed.
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A number unique to this font for the process, used to key atlas entries.
    std::uint32_t uid() const { return uid_; }
    const std::string& family() const { return family_; }
    const std::string& path() const { return path_; }

    // Em-unit metrics: multiply by the font size.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }
    float Advance(char32_t c) const;
    bool HasGlyph(char32_t c) const;

    GlyphBitmap Rasterize(char32_t c, int pixelSize) const;

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string path);

    std::unique_ptr<Face> face_;
    std::string path_;
    std::string family_;
    std::uint32_t uid_;
    float ascender_ = 0.8f;
    float descender_ = -0.2f;
    float lineHeight_ = 1.2f;
};

}  // namespace engine
