// Shows a panel exactly while the game flow is in one of the given states, fading it in and out
// through its CanvasGroup, in place of a pair of start/end subscriptions per screen. Sits on the
// panel; it hears every state's start (the new state is current by then), so a shift between two of
// its states leaves the panel up. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "flow/StateManager.h"

class ShowInStates : public engine::Component {
public:
    std::vector<StateManager::State*> states;
    float fadeSeconds = 0.2f;

    ShowInStates(std::vector<StateManager::State*> shownIn, float fade = 0.2f)
        : states(std::move(shownIn)), fadeSeconds(fade) {
        SetNeeds(NeedsNone);
    }

    bool ShownNow() const;
    void Awake() override;

    // Applies the current state now (fading) or at once.
    void Apply(bool fade);

private:
    engine::Tween fade_;
};
