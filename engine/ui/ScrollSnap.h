// A horizontal scroll view that pages by a fixed item width and comes to rest on an item. It sits
// on the viewport (give the viewport a raycast-target graphic, even a transparent one, so drags on
// empty space reach it, and a RectMask to clip); `content` is the row of items, item i resting
// at content x = -i × itemWidth. A drag moves the row; on release it settles on the nearest item,
// or the next one when flicked. The mouse wheel over the view, and Step (the keys of a FocusGroup
// whose row it is), page one item at a time. Moving to an item from code animates or jumps.
// Events: DragStarted when a drag begins, ItemChanged whenever the current item changes, Snapped
// with the item once a drag, a wheel turn or a step has settled. Main thread only; settling runs in
// Update in unscaled time.
#pragma once

#include "engine/rx/Subject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class RectTransform;

class ScrollSnap : public PointerTarget {
public:
    WeakRef<RectTransform> content;
    float itemWidth = 600;      // canvas units
    float settleRate = 14;      // per second: the share of the distance covered is 1 - e^(-rate t)
    float flickSpeed = 1200;    // canvas units per second that turn a short drag into a page

    Subject<> DragStarted;
    Subject<int> ItemChanged;
    Subject<int> Snapped;

    ScrollSnap() { SetNeeds(NeedsUpdate); }

    int currentIndex() const { return index_; }
    // Active children of the content.
    int itemCount() const;
    bool dragging() const { return dragging_; }
    bool settling() const { return settling_; }
    void SnapTo(int index, bool animate = true);
    // Pages `step` items on (negative: back), as a player does, so Snapped follows once it settles.
    void Step(int step);

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void Update() override;

private:
    void SetIndex(int index);
    float ContentX() const;
    void SetContentX(float x);
    float UnitsPerPixel() const;

    int index_ = 0;
    int dragStartIndex_ = 0;
    bool dragging_ = false;
    bool settling_ = false;
    bool reportSnap_ = false;  // the settling was the player's: Snapped follows
    float velocity_ = 0;  // canvas units per second
};

}  // namespace engine
