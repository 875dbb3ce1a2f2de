#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

namespace engine {

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break on either side of these.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// A run of katakana spells one (borrowed) word: no break inside it.
bool IsKatakana(char32_t c) { return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F); }

// Between two characters of a script written without spaces, a line may break.
bool BreaksBetween(char32_t a, char32_t b) { return (IsIdeographic(a) || IsIdeographic(b)) && !(IsKatakana(a) && IsKatakana(b)); }

// Punctuation that must not begin a line.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、！？：；）」』】》〉…・ー,.!?:;)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

struct Breaker {
    const Font& font;
    float size;
    float width;
    bool wrap;

    // Splits into lines of [first, end) ranges with their widths, spaces at breaks left out.
    void Lines(std::u32string_view text, std::vector<TextLayout::Line>& lines) const {
        lines.clear();
        std::size_t start = 0;
        // The bound includes text.size(), so an empty text gives one empty line and a text ending
        // in a newline gives an empty last line.
        while (start <= text.size()) {
            std::size_t nl = text.find(U'\n', start);
            if (nl == std::u32string_view::npos) nl = text.size();
            Paragraph(text, start, nl, lines);
            if (nl == text.size()) break;
            start = nl + 1;
        }
    }

    void Paragraph(std::u32string_view text, std::size_t begin, std::size_t end,
                   std::vector<TextLayout::Line>& lines) const {
        std::size_t lineStart = begin;
        float x = 0;
        std::size_t breakAt = std::u32string_view::npos;  // first index of the next line at a break
        float widthAtBreak = 0;
        for (std::size_t i = begin; i < end;) {
            const char32_t c = text[i];
            const float adv = font.Advance(c) * size;
            if (wrap && !IsSpace(c) && x + adv > width + 0.01f && i > lineStart) {
                std::size_t next = i;
                float lineWidth = x;
                if (breakAt != std::u32string_view::npos && breakAt > lineStart) {
                    next = breakAt;
                    lineWidth = widthAtBreak;
                } else if (IsClosing(c) && i - 1 > lineStart) {
                    // Carry the character before the punctuation over with it.
                    next = i - 1;
                    lineWidth = x - font.Advance(text[i - 1]) * size;
                }
                std::size_t last = next;
                while (last > lineStart && IsSpace(text[last - 1])) --last;
                lines.push_back({lineStart, last - lineStart, lineWidth, 0});
                while (next < end && IsSpace(text[next])) ++next;
                // The characters between the break and here are measured again on the new line.
                lineStart = i = next;
                breakAt = std::u32string_view::npos;
                x = 0;
                continue;
            }
            x += adv;
            const bool beforeClosing = i + 1 < end && IsClosing(text[i + 1]);
            if (IsSpace(c)) {
                breakAt = i + 1;
                widthAtBreak = x - adv;
            } else if ((i + 1 < end ? BreaksBetween(c, text[i + 1]) : IsIdeographic(c)) && !beforeClosing) {
                breakAt = i + 1;
                widthAtBreak = x;
            }
            ++i;
        }
        // Trailing spaces do not count towards alignment, but stay so a caret can follow them.
        float trimmed = x;
        for (std::size_t k = end; k > lineStart && IsSpace(text[k - 1]); --k) trimmed -= font.Advance(text[k - 1]) * size;
        lines.push_back({lineStart, end - lineStart, trimmed, 0});
    }
};

// Lays the text out at one size, overwriting whatever the output held, so it can be called again
// for each probe.
void Place(const Font& font, std::u32string_view text, const TextSettings& s, float size, TextLayout& out) {
    out.fontSize = size;
    out.glyphs.clear();
    Breaker breaker{font, size, s.rect.width, s.wrap};
    std::vector<TextLayout::Line>& lines = out.lines;
    breaker.Lines(text, lines);
    const float ascent = font.ascender() * size;
    const float descent = -font.descender() * size;
    const float step = font.lineHeight() * size * s.lineSpacing;
    // The first line takes ascent plus descent and each further one adds a step: with 32, 8 and a
    // step of 48, three lines take 40 + 96 = 136.
    auto heightOf = [&](std::size_t n) { return n == 0 ? 0.0f : ascent + descent + step * static_cast<float>(n - 1); };

    // Measured before truncation, so it tells whether the full text fits and not just the lines
    // that are kept.
    out.fits = heightOf(lines.size()) <= s.rect.height + 0.01f;
    // Wrapping does not rule this out: a single glyph can be wider than the rectangle.
    for (auto& l : lines) out.fits = out.fits && l.width <= s.rect.width + 0.01f;
    if (s.truncate) {
        std::size_t keep = lines.size();
        while (keep > 1 && heightOf(keep) > s.rect.height + 0.01f) --keep;
        lines.resize(keep);
    }

    // Relies on the declaration order of TextAnchor, three columns to a row: MiddleRight is 5,
    // giving column 2 and row 1.
    const int anchor = static_cast<int>(s.alignment);
    const int column = anchor % 3;
    const int row = anchor / 3;
    const float total = heightOf(lines.size());
    const float top = row == 0 ? s.rect.y + s.rect.height
                    : row == 1 ? s.rect.y + (s.rect.height + total) * 0.5f
                               : s.rect.y + total;
    float widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        TextLayout::Line& line = lines[li];
        line.baseline = top - ascent - step * static_cast<float>(li);
        const float x0 = column == 0 ? s.rect.x
                       : column == 1 ? s.rect.x + (s.rect.width - line.width) * 0.5f
                                     : s.rect.x + s.rect.width - line.width;
        float x = x0;
        const std::size_t first = out.glyphs.size();
        for (std::size_t k = line.first; k < line.first + line.count; ++k) {
            const float adv = font.Advance(text[k]) * size;
            out.glyphs.push_back({text[k], {x, line.baseline}, adv});
            x += adv;
        }
        // Switches the range from text to glyph indices. They differ once a break has dropped
        // characters: in "ab cd" broken at the space, the second line starts at 3 in the text but
        // at 2 in the glyphs.
        line.first = first;
        line.count = out.glyphs.size() - first;
        widest = std::max(widest, line.width);
    }
    out.extent = {widest, total};
}
}  // namespace

Vec2 TextLayout::EndPen() const {
    // A computed layout has at least one line, so this covers one that is still
    // default-constructed.
    if (lines.empty()) return {0, 0};
    const Line& last = lines.back();
    if (last.count == 0) return {0, last.baseline};
    const Glyph& g = glyphs[last.first + last.count - 1];
    return {g.pen.x + g.width, last.baseline};
}

TextLayout TextLayout::Compute(const Font& font, std::u32string_view text, const TextSettings& settings) {
    TextLayout out;
    ComputeInto(font, text, settings, out);
    return out;
}

void TextLayout::ComputeInto(const Font& font, std::u32string_view text, const TextSettings& settings, TextLayout& out) {
    // Room to spare, so a counter gaining a digit or a caption changing words is placed in place.
    if (out.glyphs.capacity() < text.size()) out.glyphs.reserve(std::max<std::size_t>(16, text.size() * 2));
    if (out.lines.capacity() < 4) out.lines.reserve(4);
    if (!settings.bestFit) return Place(font, text, settings, settings.fontSize, out);
    int lo = std::max(1, settings.minSize);
    int hi = std::max(lo, settings.maxSize);
    // Fitting is monotonic in the size, so the largest size that fits is found by bisection.
    TextSettings probe = settings;
    probe.truncate = false;
    // Rounding the middle up keeps the search moving when hi is lo + 1. From 10 to 40, with 27 the
    // largest size that fits, it tries 25, 33, 29, 27 and 28. If nothing fits, the minimum
    // remains.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        Place(font, text, probe, static_cast<float>(mid), out);
        if (out.fits)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The last probe may have been a size that failed, so the chosen one is placed again, now with
    // the caller's truncation.
    Place(font, text, settings, static_cast<float>(lo), out);
}

}  // namespace engine
