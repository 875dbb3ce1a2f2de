// Moves the game flow through the states the screens would drive until the screens exist: the title
// starts a match (by itself in autoplay, on a tap otherwise), the matching pause leads to the
// countdown, the countdown to play, a win to the result after 3 s, and the result back to the title
// (by itself in autoplay, on a tap otherwise); a won match is counted as the result screen counts
// it. Subscribes when created. Main thread only.
#pragma once

#include "engine/scene/Component.h"

namespace content {

class AutoFlow : public engine::Component {
public:
    // Title and result move on by themselves instead of waiting for a tap.
    bool unattended = false;

    AutoFlow() { SetNeeds(NeedsNone); }
    void Start() override;
};

}  // namespace content
