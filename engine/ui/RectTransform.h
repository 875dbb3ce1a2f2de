// The rectangle of a UI element inside its parent's, in canvas units: anchors as fractions of the
// parent's rectangle, a pivot as a fraction of its own, the pivot's offset from the anchors
// (anchoredPosition) and a size added to the anchors' span (sizeDelta). Rotation and scale are the
// object's Transform's. The canvas lays elements out parents first and writes the pivot's place into
// the Transform's local position, so Transform tweens and world positions (window pixels) work on
// UI elements too; a local position set from outside is read back as a new anchored position at the
// next layout or read. Main thread only.
#pragma once

#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Component.h"

namespace engine {

namespace detail {
struct CanvasWalker;
}

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    RectTransform() { SetNeeds(NeedsNone); }

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // Anchors at one point (min == max) or spread; the usual presets in one call.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors at the corners, no size delta, centred.
    void Stretch();
    // Gives the rectangle this size along one axis with the anchors it has (the other axis keeps).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in element space (origin at the pivot), as of the last layout.
    Rect rect() const { return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y}; }
    Vec2 size() const { return size_; }
    // Corners in window pixels, counter-clockwise from bottom-left, as of the last layout.
    std::array<Vec2, 4> WorldCorners() const;
    // Bounds of the corners in window pixels.
    Rect ScreenRect() const;
    // Bounds in canvas units from the canvas's bottom-left corner.
    Rect CanvasRect() const;
    // Window pixels per canvas unit, as of the last layout.
    float canvasScale() const { return canvasScale_; }
    // A window-pixel point in element space, or nullopt when the element is scaled to nothing.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Element space to window pixels, as of the last layout.
    const Mat4& worldMatrix() const { return world_; }

private:
    friend class Canvas;
    friend struct detail::CanvasWalker;
    // Sizes the rectangle in a parent's of `parentSize` (pivot `parentPivot`) and writes the pivot's
    // place into the Transform.
    void Layout(Vec2 parentSize, Vec2 parentPivot);
    void SyncFromTransform() const;
    Vec2 AnchorReference(Vec2 parentSize, Vec2 parentPivot) const;

    mutable Vec2 anchoredPosition_{0, 0};
    mutable Vec2 written_{0, 0};  // the local position last written, to see outside changes
    Vec2 anchorRef_{0, 0};
    Vec2 parentSize_{0, 0};
    Vec2 size_{100, 100};
    Mat4 world_{1.0f};
    float canvasScale_ = 1;
    Vec2 canvasOrigin_{0, 0};  // window pixels of the canvas's bottom-left corner
};

}  // namespace engine
