// Base of the UI elements that draw: a colour, whether the pointer can hit it, and how it fills the
// 2D draw list given its rectangle and the matrix to window pixels. Canvas calls Draw in hierarchy
// order (parents before children, siblings in order), so later elements are on top. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
namespace detail {
class GlyphAtlas;
}

// What a graphic needs to draw itself during one canvas pass.
struct DrawContext {
    DrawList2D& list;
    detail::GlyphAtlas* glyphs;  // null when no texture store exists (nothing is drawn then)
    Mat4 world;                  // element space (origin at the pivot) to window pixels
    Rect rect;                   // the element's rectangle in element space
    float alpha = 1;             // product of the enclosing CanvasGroups
    std::optional<Rect> clip;    // window pixels

    // Adds a quad given in element space; corners counter-clockwise from bottom-left.
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color color, TextureId texture) const;
    void AddRect(Rect r, Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) const;
    // Window pixels per element unit along x (the canvas scale times the element's scales).
    float PixelScale() const;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Hit by the pointer: a press on it belongs to the UI, not to the game.
    bool raycastTarget = true;
    // Multiplies color; Button's pressed and disabled looks set it, game code leaves it alone.
    Color stateTint{1, 1, 1, 1};

    Graphic() { SetNeeds(NeedsNone); }

    // The colour to draw with under a CanvasGroup alpha.
    Color DrawColor(float groupAlpha) const {
        Color c = color * stateTint;
        c.a *= groupAlpha;
        return c;
    }
    RectTransform* rectTransform() const;

    virtual void Draw(const DrawContext& context) const = 0;
    // Whether a point of the element's rectangle (element space) counts as a hit.
    virtual bool HitsLocal(Vec2 /*local*/) const { return true; }
};

}  // namespace engine
