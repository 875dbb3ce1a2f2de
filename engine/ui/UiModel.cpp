/*
 * Turns the mesh renderers below a UI element into entries of the 2D draw list. Draw collects the
 * renderers, takes them out of the scene camera's frame, builds a window-space matrix for each
 * drawable one and adds one Model2D per non-empty submesh. Pieces whose projected bounds miss the
 * clip rectangle, or the window when there is no clip, are skipped.
 */
#include "engine/ui/UiModel.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// The piece's matrix relative to the figure's root, from the local transforms between them.
Mat4 RelativeTo(const Transform& piece, const Transform& root) {
    Mat4 m{1.0f};
    // Each parent multiplies from the left, so a point passes through the piece's own transform
    // first. The root is left out because Draw supplies its matrix through context.world.
    for (const Transform* t = &piece; t && t != &root; t = t->parent())
        m = TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

// The window-pixel rectangle around the mesh's bounds.
Rect ScreenBounds(const Bounds& b, const Mat4& model) {
    Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose min or max per axis: corner 5 is max x, min y, max z.
        // All eight are needed because a rotation can make any of them the outermost.
        const Vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
        const Vec2 at(model * Vec4(p, 1));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to
    // 10 and 10 to 20 fail on 10 < 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void UiModel::Draw(const DrawContext& context) const {
    // Static because the list receives its address, which must stay valid after Draw returns.
    static const Material plain(ShaderKind::Lit);
    pieces_.clear();
    gameObject().GetComponentsInChildren(pieces_);
    const float alpha = DrawColor(context.alpha).a;
    // The canvas scales x and y to window pixels; z takes the same scale so the figure keeps its shape.
    const float pixels = context.PixelScale();
    const Mat4 root = context.world * TRS(Vec3(0), IdentityQuat(), Vec3(1, 1, pixels));
    const Rect view = context.clip ? *context.clip : Rect{0, 0, Screen::size().x, Screen::size().y};
    bool first = true;
    for (MeshRenderer* r : pieces_) {
        // Done before the skips below, so that a faded-out or culled piece does not turn up in the
        // scene camera's frame instead.
        r->SetInOverlay(true);
        const Mesh* mesh = r->mesh().get();
        if (alpha <= 0.001f || !r->visible() || !mesh || mesh->indices().empty()) continue;
        const Mat4 model = root * RelativeTo(r->transform(), transform());
        if (!Overlaps(ScreenBounds(mesh->bounds(), model), view)) continue;
        for (int i = 0; i < mesh->submeshCount(); ++i) {
            const Submesh& s = mesh->submeshes()[static_cast<std::size_t>(i)];
            if (s.indexCount == 0) continue;
            const Material* m = r->SubmeshMaterial(i);
            Model2D piece;
            piece.mesh = mesh;
            piece.firstIndex = s.firstIndex;
            piece.indexCount = s.indexCount;
            piece.material = m ? m : &plain;
            piece.model = model;
            piece.alpha = alpha;
            piece.firstOfFigure = first;
            if (context.clip) {
                piece.clipped = true;
                piece.clip = *context.clip;
            }
            context.list.AddModel(piece);
            // Cleared only once a piece has been added, so skipped renderers and empty submeshes
            // do not use up the firstOfFigure mark.
            first = false;
        }
    }
}

}  // namespace engine
