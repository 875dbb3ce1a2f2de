// Base of the UI components that take the pointer (Button, InputField, ScrollSnap). Ui routes a
// press to the nearest enclosing component that handles presses, and a drag to the nearest that
// handles drags; the two may differ (a button inside a scroll view). Main thread only; the calls
// arrive in Phase::Input, after Input has latched the frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct PointerEvent {
    Vec2 position;       // window pixels
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event of this press
};

class PointerTarget : public Component {
public:
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }

    // Press family: down; enter/exit while the pressed pointer leaves and comes back; up; and a
    // click when released over the pressed target without a drag having taken the press over.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Drag family: begins once the pointer has moved past the drag threshold.
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Keyboard focus (Ui::Select); a press anywhere else takes it away.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
