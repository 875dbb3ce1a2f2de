/*
 * Turns a canvas's object tree into a flat list of UiNode in draw order. Collect places the canvas
 * and emits its root, then a CanvasWalker goes depth-first, parents before children, multiplying
 * matrices down from the root and writing world matrix, scale and origin into each RectTransform
 * it meets. Alpha, raycast blocking and the clip rectangle travel down with the walk and can only
 * narrow. A canvas is registered with Ui while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiModel.h"

namespace engine {

namespace detail {
// Visit takes this by value and Emit by reference, so what an element narrows reaches its
// descendants but not its siblings.
struct Inherited {
    float alpha = 1;
    bool blocks = true;
    std::optional<Rect> clip;
};

struct CanvasWalker {
    std::vector<UiNode>& out;
    float scale;
    Vec2 origin;

    void Visit(Transform& t, const Mat4& parentWorld, Vec2 parentSize, Vec2 parentPivot, Inherited inherited) {
        GameObject& g = t.gameObject();
        if (!g.activeSelf()) return;
        RectTransform* rt = g.GetComponent<RectTransform>();
        // An object without a RectTransform hands its parent's size and pivot on, so elements
        // below it lay out against the nearest one above.
        Vec2 size = parentSize, pivot = parentPivot;
        if (rt) {
            rt->Layout(parentSize, parentPivot);
            size = rt->size();
            pivot = rt->pivot;
        }
        const Mat4 world = parentWorld * TRS(t.localPosition(), t.localRotation(), t.localScale());
        // The origin of element space is the pivot: a 200 by 100 element with pivot (0.5, 0.5)
        // gets the rectangle (-100, -50, 200, 100).
        Emit(g, rt, world, {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}, inherited);
        // Below a UI model is its figure, which it draws itself: no UI elements to lay out there.
        if (g.GetComponent<UiModel>()) return;
        for (Transform* child : t.children()) Visit(*child, world, size, pivot, inherited);
    }

    // Records one element and narrows what its children inherit.
    void Emit(GameObject& g, RectTransform* rt, const Mat4& world, Rect rect, Inherited& inherited) {
        if (rt) {
            rt->world_ = world;
            rt->canvasScale_ = scale;
            rt->canvasOrigin_ = origin;
        }
        static std::vector<CanvasGroup*> groups;  // scratch: no allocation per element
        groups.clear();
        g.GetComponents(groups);
        for (CanvasGroup* group : groups) {
            if (!group->isActiveAndEnabled()) continue;
            inherited.alpha *= Clamp01(group->alpha);
            inherited.blocks = inherited.blocks && group->blocksRaycasts;
        }
        // Recorded between groups and mask: groups on this object affect the object itself, but
        // its own mask clips only what lies below.
        out.push_back({&g, world, rect, inherited.alpha, inherited.blocks, inherited.clip});
        auto* mask = g.GetComponent<RectMask>();
        if (rt && mask && mask->isActiveAndEnabled()) {
            Rect r = rt->ScreenRect();
            if (inherited.clip) {
                const Rect& c = *inherited.clip;
                // The overlap of both rectangles: x spans 0 to 100 and 60 to 160 leave x = 60,
                // width 40. Spans that do not meet, such as 0 to 100 and 150 to 200, give width 0
                // instead of -50.
                const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
                const float x1 = std::min(r.x + r.width, c.x + c.width), y1 = std::min(r.y + r.height, c.y + c.height);
                r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            inherited.clip = r;
        }
    }
};
}  // namespace detail

float Canvas::scaleFactor() const {
    const Vec2 screen = Screen::size();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // In a window twice the reference width and half its height the logs are 1 and -1: expand
    // takes -1, a factor of 0.5, while an even match averages to 0, a factor of 1.
    if (expand) return std::exp2(std::min(logWidth, logHeight));
    return std::exp2(LerpUnclamped(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const { return Screen::size() / scaleFactor(); }

void Canvas::Place() {
    const float scale = scaleFactor();
    const Vec2 screen = Screen::size();
    Transform& t = transform();
    const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    // Written only on change so the Transform's change count means something to others.
    if (t.localPosition() != centre) t.SetLocalPosition(centre);
    if (t.localScale() != Vec3(scale, scale, 1)) t.SetLocalScale({scale, scale, 1});
    if (t.localRotation() != IdentityQuat()) t.SetLocalRotation(IdentityQuat());
}

void Canvas::Collect(std::vector<UiNode>& out) {
    if (!isActiveAndEnabled()) return;
    Place();
    const float scale = scaleFactor();
    const Vec2 screen = Screen::size();
    const Vec2 canvasSize = screen / scale;
    Transform& t = transform();
    const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};

    detail::CanvasWalker walker{out, scale, {0, 0}};
    const Mat4 world = TRS(centre, IdentityQuat(), {scale, scale, 1});
    const Vec2 pivot{0.5f, 0.5f};
    RectTransform* rt = GetComponent<RectTransform>();
    // The root fills the whole canvas, so its size is written straight in instead of coming from
    // Layout.
    if (rt) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = pivot;
        rt->sizeDelta = {0, 0};
        rt->size_ = canvasSize;
        rt->parentSize_ = canvasSize;
    }
    detail::Inherited inherited;
    walker.Emit(gameObject(), rt, world, {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y},
                inherited);
    for (Transform* child : t.children()) walker.Visit(*child, world, canvasSize, pivot, inherited);
}

void Canvas::OnEnable() { Ui::Register(*this); }
void Canvas::OnDisable() { Ui::Unregister(*this); }

}  // namespace engine
