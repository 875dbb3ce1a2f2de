// An element that shows text in its rectangle: a font (Noto Sans CJK by default, or any Font), a
// size in canvas units, colour, one of nine alignments, line spacing, wrapping into several lines,
// best-fit sizing between a minimum and a maximum, and an optional outline drawn as offset copies
// beneath the glyphs. Glyphs come from the UI's atlas at the pixel size the element is shown at.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;             // false: lines run past the right edge
    bool truncate = false;        // drop lines that do not fit below
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.5f};
    float outlineWidth = 2;  // canvas units

    Text();

    const std::shared_ptr<Font>& font() const { return font_; }
    // Replaces the font (a null font keeps the current one).
    void SetFont(std::shared_ptr<Font> font);

    // The layout for the element's current rectangle (as of the last canvas layout).
    TextLayout Layout() const;
    // Width and height the text needs at fontSize without wrapping.
    Vec2 PreferredSize() const;

    void Draw(const DrawContext& context) const override;

private:
    // Laid out again only when the text, the font or a setting changes.
    const TextLayout& LayoutIn(Rect rect) const;

    std::shared_ptr<Font> font_;
    struct Cache {
        bool valid = false;
        std::string text;
        TextSettings settings;
        const Font* font = nullptr;
        std::u32string codePoints;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace engine
