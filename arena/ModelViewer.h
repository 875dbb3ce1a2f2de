// Turns a preview model (the skin screen's) about the vertical axis at a steady 30° per second,
// every frame.
#pragma once

#include "engine/scene/Component.h"

class ModelViewer : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 30;

    ModelViewer() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
