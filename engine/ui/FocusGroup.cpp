/*
 * Moves keyboard focus among a group's buttons and sends keys to one group at a time. Enabled
 * groups list themselves in a shared registry; RouteKeys asks Topmost for the active one of
 * highest priority and turns keys into Move, Confirm and Back. A group keeps an index into order
 * and mirrors it in the focused flag of its buttons. Whether a button is usable is checked afresh
 * at each use, since it can become disabled while focused.
 */
#include "engine/ui/FocusGroup.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

struct Registry {
    std::vector<WeakRef<FocusGroup>> groups;
    std::uint64_t enables = 0;
};
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

bool FocusGroup::Usable(const Button* button) {
    return button && button->isActiveAndEnabled() && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

Button* FocusGroup::focused() const {
    if (focused_ < 0 || focused_ >= static_cast<int>(order.size())) return nullptr;
    Button* b = order[focused_].Get();
    return Usable(b) ? b : nullptr;
}

void FocusGroup::ShowFocus(Button* button) {
    for (auto& ref : order)
        if (Button* b = ref.Get()) b->focused = b == button;
}

void FocusGroup::Focus(int index) {
    if (index < 0 || index >= static_cast<int>(order.size()) || !Usable(order[index].Get())) return;
    focused_ = index;
    ShowFocus(order[index].Get());
}

void FocusGroup::Move(int step) {
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    // With no focus yet, a forward step starts at -1 and lands on 0, and a backward one starts at
    // 0 and wraps to n - 1.
    int i = focused_ < 0 ? (step > 0 ? -1 : 0) : focused_;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n before the second remainder keeps the index from going negative: with n = 3, i
        // = 0 and step = -1, the -1 becomes 2.
        i = ((i + step) % n + n) % n;
        if (Usable(order[i].Get())) {
            Focus(i);
            return;
        }
    }
}

bool FocusGroup::Confirm() {
    Button* b = focused();
    // With nothing usable focused, this press only brings focus to a button; it takes another to
    // click it.
    if (!b) {
        Move(1);
        return false;
    }
    b->Clicked.OnNext();
    return true;
}

bool FocusGroup::Back() {
    Button* b = back.Get();
    if (!Usable(b)) return false;
    b->Clicked.OnNext();
    return true;
}

FocusGroup* FocusGroup::Topmost() {
    FocusGroup* best = nullptr;
    for (auto& ref : R().groups) {
        FocusGroup* g = ref.Get();
        if (!g || !g->isActiveAndEnabled() || !g->gameObject().activeInHierarchy()) continue;
        // Among equal priorities the group enabled last wins; each enabling draws a higher number,
        // so there are no ties.
        if (!best || g->priority > best->priority || (g->priority == best->priority && g->enabledAt_ > best->enabledAt_))
            best = g;
    }
    return best;
}

void FocusGroup::RouteKeys() {
    if (Ui::selected()) return;  // a field being edited takes the keys
    FocusGroup* group = Topmost();
    if (!group) return;
    const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    if (Input::GetKeyDown(Key::Tab)) group->Move(shift ? -1 : 1);
    ScrollSnap* row = group->row.Get();
    const int sideways = Input::GetKeyDown(Key::Right) ? 1 : Input::GetKeyDown(Key::Left) ? -1 : 0;
    // An active row takes left and right for itself; otherwise they move the focus.
    if (sideways != 0 && row && row->isActiveAndEnabled()) row->Step(sideways);
    else if (sideways != 0) group->Move(sideways);
    if (Input::GetKeyDown(Key::Down)) group->Move(1);
    if (Input::GetKeyDown(Key::Up)) group->Move(-1);
    if (Input::GetKeyDown(Key::Enter)) group->Confirm();
    if (Input::GetKeyDown(Key::Escape)) group->Back();
}

void FocusGroup::OnEnable() {
    enabledAt_ = ++R().enables;
    auto& groups = R().groups;
    std::erase_if(groups, [](const WeakRef<FocusGroup>& g) { return !g.Get(); });
    groups.emplace_back(*this);
}

void FocusGroup::OnDisable() {
    std::erase_if(R().groups, [this](const WeakRef<FocusGroup>& g) { return !g.Get() || g.Get() == this; });
    // The flags are cleared but focused_ stays, so a later Move carries on from the same index.
    ShowFocus(nullptr);
}

}  // namespace engine
