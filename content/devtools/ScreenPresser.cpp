/*
 * Works as a small state machine stepped by Update: aim at a button, wait out the dwell, press its
 * centre, lift on the next update. Choice picks the target afresh each time from the topmost focus
 * group and the buttons already tapped; a change of group or game state empties that list.
 */
#include "content/devtools/ScreenPresser.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "flow/StateManager.h"

namespace content {
namespace {
bool Usable(engine::Button* b) {
    return b && b->isActiveAndEnabled() && b->gameObject().activeInHierarchy() && b->IsInteractable();
}
}  // namespace

engine::Button* ScreenPresser::Choice() const {
    if (StateManager::current == &StateManager::Game) return nullptr;
    engine::FocusGroup* group = engine::FocusGroup::Topmost();
    if (!group) return nullptr;
    // This branch ignores tapped_, so a popup that stays open has its back button pressed again
    // after each dwell.
    if (group->priority > 0 && Usable(group->back.Get())) return group->back.Get();
    for (auto& ref : group->order) {
        engine::Button* b = ref.Get();
        const bool tried = std::any_of(tapped_.begin(), tapped_.end(), [b](const auto& t) { return t.Get() == b; });
        if (Usable(b) && !tried) return b;
    }
    return nullptr;
}

void ScreenPresser::Update() {
    engine::FocusGroup* top = engine::FocusGroup::Topmost();
    if (top != group_.Get() || StateManager::current != state_) {
        group_ = top;
        state_ = StateManager::current;
        tapped_.clear();
    }
    engine::Button* target = Choice();
    engine::RectTransform* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    const double now = engine::Time::unscaledTime();
    // Checked before the target, so a press is lifted even if its button has gone.
    if (down_) {
        // Lift where the press went down, one frame later: a tap.
        engine::Input::InjectPointer(false, engine::Input::mousePosition());
        down_ = false;
        aim_.Reset();
        return;
    }
    if (!target || !rect) {
        aim_.Reset();
        return;
    }
    // A new target restarts the clock: with a dwell of 1, a button first aimed at 10.0 s is
    // pressed no earlier than 11.0 s.
    if (aim_.Get() != target) {
        aim_ = *target;
        aimSince_ = now;
        return;
    }
    if (now - aimSince_ < dwellSeconds) return;
    engine::Ui::LayoutNow();  // a frame without a press lays nothing out
    const engine::Rect r = rect->ScreenRect();
    const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    engine::Input::InjectPointerMove(centre);
    engine::Input::InjectPointer(true, centre);
    down_ = true;
    tapped_.emplace_back(*target);
}

}  // namespace content
