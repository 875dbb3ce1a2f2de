/*
 * Maps shapes from element space to window pixels and appends them to the draw list with their
 * texture coordinates, colour and clip; AddRect builds on AddQuad.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DrawContext::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color color, TextureId texture) const {
    // Practically invisible quads are not queued at all.
    if (color.a <= 0.001f) return;
    Quad2D q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = Vec2(world * Vec4(corners[i], 0, 1));
        q.uv[i] = uv[i];
    }
    q.color = color;
    q.texture = texture;
    if (clip) {
        q.clipped = true;
        q.clip = *clip;
    }
    list.Add(q);
}

void DrawContext::AddRect(Rect r, Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) const {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Must follow the same corner order as `corners`, or the texture is mirrored or twisted.
    const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    AddQuad(corners, uv, color, texture);
}

// Measures the transformed x axis, so rotation does not matter: scale 1.5 turned by 90° is (0,
// 1.5), still 1.5.
float DrawContext::PixelScale() const { return glm::length(Vec2(world[0][0], world[0][1])); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
