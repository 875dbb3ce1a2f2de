/*
 * Turns drags, wheel turns and steps into a current item and eases the content towards that item's
 * resting place. Input only picks the index and sets flags; Update then does the moving, and
 * stands still while a drag holds the row.
 */
#include "engine/ui/ScrollSnap.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int ScrollSnap::itemCount() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    int n = 0;
    for (Transform* child : c->transform().children()) n += child->gameObject().activeSelf() ? 1 : 0;
    return n;
}

float ScrollSnap::ContentX() const {
    RectTransform* c = content.Get();
    return c ? c->anchoredPosition().x : 0.0f;
}

void ScrollSnap::SetContentX(float x) {
    if (RectTransform* c = content.Get()) c->SetAnchoredPosition({x, c->anchoredPosition().y});
}

float ScrollSnap::UnitsPerPixel() const {
    auto* rt = GetComponent<RectTransform>();
    // The matrix's first column is one element unit along x in window pixels, so its length is the
    // scale even when rotated.
    const float scale = rt ? glm::length(Vec2(rt->worldMatrix()[0])) : 1.0f;
    return scale > 1e-6f ? 1.0f / scale : 1.0f;
}

void ScrollSnap::SetIndex(int index) {
    // With no items the upper bound is still 0, so the index stays valid for the clamp.
    const int clamped = Clamp(index, 0, std::max(0, itemCount() - 1));
    if (clamped == index_) return;
    index_ = clamped;
    ItemChanged.OnNext(index_);
}

void ScrollSnap::SnapTo(int index, bool animate) {
    SetIndex(index);
    // Moves from code settle without raising Snapped, even if they interrupt a player's step.
    reportSnap_ = false;
    settling_ = animate;
    if (!animate) SetContentX(-static_cast<float>(index_) * itemWidth);
}

void ScrollSnap::Step(int step) {
    SetIndex(index_ + step);
    settling_ = true;
    reportSnap_ = true;
}

void ScrollSnap::OnBeginDrag(const PointerEvent& e) {
    dragging_ = true;
    settling_ = false;
    dragStartIndex_ = index_;
    velocity_ = 0;
    // Applies the movement that came with this first event.
    OnDrag(e);
    DragStarted.OnNext();
}

void ScrollSnap::OnDrag(const PointerEvent& e) {
    const float dx = e.delta.x * UnitsPerPixel();
    // Past either end the row follows the finger at half speed.
    const float x = ContentX();
    // Three items of 600 give -1200, the last item's resting place.
    const float minX = -static_cast<float>(std::max(0, itemCount() - 1)) * itemWidth;
    const bool beyond = (x > 0 && dx > 0) || (x < minX && dx < 0);
    SetContentX(x + (beyond ? dx * 0.5f : dx));
    const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    velocity_ = Lerp(velocity_, dx / dt, 0.6f);
}

void ScrollSnap::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    int target = static_cast<int>(std::lround(-ContentX() / std::max(itemWidth, 1.0f)));
    // From item 0, releasing at -200 rounds to 0, but a velocity of -1500 makes it 1.
    if (target == dragStartIndex_ && std::abs(velocity_) >= flickSpeed) target += velocity_ < 0 ? 1 : -1;
    SetIndex(target);
    settling_ = true;
    reportSnap_ = true;
}

void ScrollSnap::Update() {
    // The wheel turned away (or to the left) goes back one item, towards the user (or right) on.
    const Vec2 wheel = Input::scrollDelta();
    const float turn = wheel.y != 0 ? -wheel.y : wheel.x;
    if (turn != 0 && !dragging_)
        if (auto* rt = GetComponent<RectTransform>(); rt && rt->ContainsScreenPoint(Input::mousePosition())) Step(turn > 0 ? 1 : -1);
    if (dragging_ || !settling_) return;
    const float goal = -static_cast<float>(index_) * itemWidth;
    const float x = ContentX();
    // Frame-rate independent easing: at rate 14 and 1/60 s, about 21% of the remaining distance.
    const float k = 1.0f - std::exp(-settleRate * Time::unscaledDeltaTime());
    float next = x + (goal - x) * k;
    // Easing alone only approaches the goal; landing on it exactly lets the comparison below end
    // the settling.
    if (std::abs(goal - next) < 0.5f) next = goal;
    SetContentX(next);
    if (next != goal) return;
    settling_ = false;
    // Cleared before raising, so a handler may start another step.
    if (std::exchange(reportSnap_, false)) Snapped.OnNext(index_);
}

}  // namespace engine
