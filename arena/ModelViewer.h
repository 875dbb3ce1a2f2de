// Turns a preview model (the skin screen's, the offers') about its own up axis at a steady 30° per
// second, every frame, so a figure shown tilted keeps its tilt as it turns.
#pragma once

#include "engine/scene/Component.h"

class ModelViewer : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 30;

    ModelViewer() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
