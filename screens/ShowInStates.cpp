/*
 * Decides from StateManager::current whether the panel is up, and applies that at once or by a
 * fade. Awake subscribes to the start of the states in kAll and sets the first visibility without
 * fading; each later start runs Apply, which kills the running fade before it chooses the next.
 */
#include "screens/ShowInStates.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace {
// A state missing from this table would start without the panel hearing it, leaving the panel as
// the previous state had it.
StateManager::State* const kAll[] = {&StateManager::Init,     &StateManager::Title,      &StateManager::SkinUI,
                                     &StateManager::SettingUI, &StateManager::Matching,  &StateManager::CountDown,
                                     &StateManager::Game,     &StateManager::LosePlayer, &StateManager::Success,
                                     &StateManager::Result,   &StateManager::RouletteUI, &StateManager::Back,
                                     &StateManager::Tournament};
}

bool ShowInStates::ShownNow() const { return std::find(states.begin(), states.end(), StateManager::current) != states.end(); }

void ShowInStates::Awake() {
    for (StateManager::State* s : kAll) Own(s->OnStart().Subscribe([this] { Apply(true); }));
    Apply(false);
}

void ShowInStates::Apply(bool fade) {
    engine::GameObject& g = gameObject();
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    const bool show = ShownNow();
    fade_.Kill();
    if (!fade || !group || fadeSeconds <= 0) {
        if (group) {
            group->alpha = 1;
            group->interactable = true;
        }
        g.SetActive(show);
        return;
    }
    group->interactable = show;  // a panel on its way out takes no more presses
    if (show) {
        // Only a hidden panel starts from 0; one caught on its way out, say at alpha 0.4, fades
        // back up from there.
        if (!g.activeSelf()) group->alpha = 0;
        g.SetActive(true);
        fade_ = engine::tween::Fade(*group, 1, fadeSeconds);
    } else if (g.activeSelf()) {
        fade_ = engine::tween::Fade(*group, 0, fadeSeconds).OnComplete([&g, group] {
            g.SetActive(false);
            group->alpha = 1;
            group->interactable = true;
        });
    }
}
