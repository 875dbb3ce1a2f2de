// Keyboard (and, through the same keys, game-controller) navigation over one screen's buttons: an
// ordered list of buttons, one of them focused. Arrows and Tab move the focus to the next usable
// button (Shift+Tab, Left and Up go back), Return clicks the focused one, Escape clicks the group's
// back button. A group with a `row` (a scroll view of items to browse) gives Left and Right to the
// row, a step each, and keeps Up, Down and Tab for its buttons. Only the topmost group hears the keys: the enabled group on an active object with
// the highest priority, the most recently enabled among equals (a popup opened over a screen takes
// the keys until it closes). Keys are routed in Phase::Input after the pointer, and not while a
// text field is being edited. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {

class Button;
class ScrollSnap;

class FocusGroup : public Component {
public:
    std::vector<WeakRef<Button>> order;
    WeakRef<Button> back;  // Escape clicks it; none: Escape does nothing here
    WeakRef<ScrollSnap> row;  // Left and Right page it; none: they move the focus
    int priority = 0;

    FocusGroup() { SetNeeds(NeedsNone); }

    // The focused button, or nullptr when none is usable.
    Button* focused() const;
    int focusedIndex() const { return focused_; }
    // Focuses the button at `index` of the order if it is usable.
    void Focus(int index);
    // Moves the focus `step` places (±1) to the next usable button, wrapping around.
    void Move(int step);
    // Clicks the focused button / the back button, when usable; false when nothing was clicked.
    bool Confirm();
    bool Back();

    // The group that hears the keys now, or nullptr.
    static FocusGroup* Topmost();
    // Reads this frame's keys and applies them to the topmost group.
    static void RouteKeys();

    void OnEnable() override;
    void OnDisable() override;

private:
    static bool Usable(const Button* button);
    void ShowFocus(Button* button);

    int focused_ = -1;
    std::uint64_t enabledAt_ = 0;
};

}  // namespace engine
