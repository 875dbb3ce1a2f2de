// An element that shows a sprite or a plain colour, tinted by its colour: stretched (Simple),
// nine-sliced so a rounded panel keeps its corners (Sliced), or partly filled for gauges (a
// horizontal or vertical fill of either, or a radial fill around the centre). Main thread only.
#pragma once

#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: where the fill starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    std::optional<Sprite> sprite;  // none: a plain colour rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Simple only: the sprite keeps its proportions, centred in the rectangle.
    bool preserveAspect = false;
    // Divides the texels per unit of a sliced sprite (larger: smaller corners).
    float pixelsPerUnitMultiplier = 1;

    void Draw(const DrawContext& context) const override;

    // The sprite's own size in canvas units (for sizing an element to its sprite).
    Vec2 NativeSize() const;
};

}  // namespace engine
