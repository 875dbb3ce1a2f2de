/*
 * Builds an unclipped axis-aligned quad, listing corners and texture coordinates in the same
 * counter-clockwise order from bottom-left so that equal indices belong together.
 */
#include "engine/render/Draw2D.h"

namespace engine {

void DrawList2D::AddRect(Rect r, Color color, TextureId texture, Vec2 uvMin, Vec2 uvMax) {
    Quad2D q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x + r.width, r.y};
    q.corners[2] = {r.x + r.width, r.y + r.height};
    q.corners[3] = {r.x, r.y + r.height};
    q.uv[0] = uvMin;
    q.uv[1] = {uvMax.x, uvMin.y};
    q.uv[2] = uvMax;
    q.uv[3] = {uvMin.x, uvMax.y};
    q.color = color;
    q.texture = texture;
    quads_.push_back(q);
}

}  // namespace engine
