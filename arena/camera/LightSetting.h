// One arena's look: sun, sea, ambient, fog and background colours, whether the sun and the fog are
// shown, and an optional sky material. Scene data, applied by LightingController; all but the sky
// material read and write as record JSON.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Material;
}

struct LightSetting {
    // The arena's object name this entry belongs to.
    std::string name;
    engine::Color SunColor{1, 1, 1, 1};
    engine::Color SeaColor{0.2f, 0.5f, 0.8f, 1};
    engine::Color Ambient{0.6f, 0.65f, 0.75f, 1};
    engine::Color FogColor{0.8f, 0.87f, 0.95f, 1};
    engine::Color CameraColor{0.72f, 0.84f, 0.95f, 1};
    bool showDefaultDirectionalLight = true;
    bool showFog = false;
    std::shared_ptr<engine::Material> skyboxMat;  // scene data only, never in a settings record

    template <class V>
    void Fields(V& v) {
        v("name", name)("SunColor", SunColor)("SeaColor", SeaColor)("Ambient", Ambient)("FogColor", FogColor);
        v("CameraColor", CameraColor)("showDefaultDirectionalLight", showDefaultDirectionalLight)("showFog", showFog);
    }
};
