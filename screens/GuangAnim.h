// The light rays behind a reward or a new rank: turns its element about the element's own z axis
// at a steady 60° per second, every frame.
#pragma once

#include "engine/scene/Component.h"

class GuangAnim : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 60;

    GuangAnim() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
