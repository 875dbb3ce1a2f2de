// Arena decoration: a windmill's sails, turning about their own x axis at 30° per second every
// frame, in every state.
#pragma once

#include "engine/scene/Component.h"

class WindMillSails : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 30;

    WindMillSails() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
