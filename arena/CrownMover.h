// The crown above the winning player: hidden until Success starts, then placed at the head of the
// skin model under its parent, grown in with an elastic pop and turned slowly until it is hidden
// again when Back ends. Sits on the crown's own object. Main thread only.
#pragma once

#include "engine/scene/Component.h"

class CrownMover : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 90;
    static constexpr float GrowSeconds = 1;

    CrownMover() { SetNeeds(NeedsNone); }
    void Awake() override;

private:
    void Show();
    void Turn();
};
