/*
 * Converts between anchored positions, the Transform's local position and window pixels. Layout
 * derives the size and the pivot's place from the parent, and written_ records what was last put
 * into the Transform, so a difference found later is a move made from outside. The corner, bounds
 * and hit queries work from the size and matrix of the last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

void RectTransform::SyncFromTransform() const {
    const Vec3 lp = transform().localPosition();
    if (lp.x != written_.x || lp.y != written_.y) {
        // The outside move is added as a difference, so the anchors' share stays out of it: if 10
        // was written and a tween set 15, the anchored position grows by 5.
        anchoredPosition_ += Vec2(lp.x, lp.y) - written_;
        written_ = {lp.x, lp.y};
    }
}

Vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    SyncFromTransform();
    anchoredPosition_ = position;
    written_ = anchorRef_ + position;
    const Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({written_.x, written_.y, lp.z});
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    pivot = {0.5f, 0.5f};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // This inverts the size formula in Layout: in a parent 800 wide with anchors 0 and 1, a size
    // of 500 gives a delta of -300. Setting size_ as well lets rect() answer correctly before the
    // next layout.
    sizeDelta[i] = size - parentSize_[i] * (anchorMax[i] - anchorMin[i]);
    size_[i] = size;
}

Vec2 RectTransform::AnchorReference(Vec2 parentSize, Vec2 parentPivot) const {
    // The anchors' reference point for the pivot, relative to the parent's pivot.
    const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    // With anchors 0.25 to 0.75, own pivot 0, parent pivot 0.5 and parent width 800, this gives
    // (0.25 - 0.5) × 800 = -200.
    return (anchor - parentPivot) * parentSize;
}

void RectTransform::Layout(Vec2 parentSize, Vec2 parentPivot) {
    // Outside moves must be taken in before the anchor reference changes, or the write below would
    // overwrite them.
    SyncFromTransform();
    parentSize_ = parentSize;
    size_ = (anchorMax - anchorMin) * parentSize + sizeDelta;
    anchorRef_ = AnchorReference(parentSize, parentPivot);
    const Vec2 target = anchorRef_ + anchoredPosition_;
    if (target != written_) {
        written_ = target;
        const Vec3 lp = transform().localPosition();
        transform().SetLocalPosition({target.x, target.y, lp.z});
    }
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const Rect r = rect();
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = Vec2(world_ * Vec4(local[i], 0, 1));
    return out;
}

Rect RectTransform::ScreenRect() const {
    const auto c = WorldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::CanvasRect() const {
    const Rect s = ScreenRect();
    const float k = canvasScale_ > 0 ? 1.0f / canvasScale_ : 1.0f;
    return {(s.x - canvasOrigin_.x) * k, (s.y - canvasOrigin_.y) * k, s.width * k, s.height * k};
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    // Only the x-y part of the matrix matters for points on the canvas plane.
    const float a = world_[0][0], b = world_[1][0], c = world_[0][1], d = world_[1][1];
    const float det = a * d - b * c;
    // A zero determinant means the element is flattened to a line or a point, and no inverse
    // exists.
    if (std::abs(det) < 1e-9f) return std::nullopt;
    const Vec2 p = screen - Vec2(world_[3][0], world_[3][1]);
    return Vec2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    // Testing in element space keeps the hit exact for a rotated element, where ScreenRect would
    // also cover the empty corners.
    auto local = ScreenToLocal(screen);
    return local && rect().Contains(*local);
}

}  // namespace engine
