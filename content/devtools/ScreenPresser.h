// The autoplay's hand on the screens: whenever a screen waits for a press (outside play), it taps
// a button through injected pointer events, as a finger would: the back button of a popup,
// otherwise the first usable button of the topmost screen's keyboard order that it has not tapped
// yet on this visit (so a reward button that finds no video is tried once, and then the player
// moves on). Waits `dwellSeconds` of real time on each button first, so every screen is seen.
// Main thread only.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine {
class Button;
class FocusGroup;
}

namespace content {

class ScreenPresser : public engine::Component {
public:
    float dwellSeconds = 1.0f;

    ScreenPresser() { SetNeeds(NeedsUpdate); }
    void Update() override;

    // The button the presser would tap now, or nullptr.
    engine::Button* Choice() const;

private:
    std::vector<engine::WeakRef<engine::Button>> tapped_;
    engine::WeakRef<engine::FocusGroup> group_;
    const void* state_ = nullptr;
    engine::WeakRef<engine::Button> aim_;
    double aimSince_ = 0;
    bool down_ = false;
};

}  // namespace content
