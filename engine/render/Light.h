// A directional light (the sun): shines along its transform's forward axis. The frame uses the first
// enabled light; with none, surfaces get the ambient colour only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    Light();
    ~Light() override;

    // The light the frame uses, or nullptr.
    static Light* sun();
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
