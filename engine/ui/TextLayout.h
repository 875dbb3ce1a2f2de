// Line breaking and placement of a text inside a rectangle, in the rectangle's own units, from a
// font's em metrics alone (no pixels), so layouts are the same at every window size. Latin,
// Cyrillic and Korean break at spaces; Chinese and Japanese may break between any two characters,
// except before closing punctuation and inside a run of katakana (one word).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    float fontSize = 40;
    Rect rect;  // where the text goes
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;          // break lines at the rectangle's width
    bool truncate = false;     // drop lines below the rectangle (the first line always stays)
    bool bestFit = false;      // the largest whole size in [minSize, maxSize] that fits
    int minSize = 10;
    int maxSize = 40;
};

struct TextLayout {
    struct Glyph {
        char32_t code;
        Vec2 pen;     // on the baseline, left edge
        float width;  // advance
    };
    struct Line {
        std::size_t first = 0;
        std::size_t count = 0;
        float width = 0;
        float baseline = 0;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float fontSize = 0;  // the size used (best fit may shrink it)
    Vec2 extent{0, 0};   // widest line, height of all lines
    bool fits = true;    // every line is inside the rectangle

    // Where a caret after the last glyph goes: the pen on the last line's baseline.
    Vec2 EndPen() const;

    static TextLayout Compute(const Font& font, std::u32string_view text, const TextSettings& settings);
    // The same into `out`, reusing its storage: laying out again allocates nothing once the
    // vectors have held as many glyphs and lines.
    static void ComputeInto(const Font& font, std::u32string_view text, const TextSettings& settings, TextLayout& out);
};

}  // namespace engine
