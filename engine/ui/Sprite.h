// A region of a texture shown by Image: its texture coordinates, its size in texels and, for
// nine-slice drawing, the border in texels that keeps its size when the image stretches.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {

struct Sprite {
    TextureId texture = 0;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
    Vec2 size{1, 1};          // texels
    Vec4 border{0, 0, 0, 0};  // left, bottom, right, top, in texels
    float pixelsPerUnit = 1;  // texels per canvas unit when sliced

    bool operator==(const Sprite&) const = default;
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
