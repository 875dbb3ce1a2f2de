// Scene-wide look: ambient light, linear fog and the sky material cameras clear to. One set per
// process, read when each frame is built. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Material;

// Flat: every surface gets ambientLight. Skybox: surfaces facing up get the sky's top colour and
// those facing down its bottom colour (ambientLight when there is no sky).
enum class AmbientMode { Flat, Skybox };

struct RenderSettingsDefaults {
    Color ambientLight{0.55f, 0.6f, 0.7f, 1};
    AmbientMode ambientMode = AmbientMode::Flat;
    bool fog = false;
    Color fogColor{0.8f, 0.87f, 0.95f, 1};
    float fogStartDistance = 20;
    float fogEndDistance = 80;
};

class RenderSettings {
public:
    static inline Color ambientLight = RenderSettingsDefaults{}.ambientLight;
    static inline AmbientMode ambientMode = RenderSettingsDefaults{}.ambientMode;
    static inline bool fog = RenderSettingsDefaults{}.fog;
    static inline Color fogColor = RenderSettingsDefaults{}.fogColor;
    // Linear fog by distance from the camera: none before start, full from end.
    static inline float fogStartDistance = RenderSettingsDefaults{}.fogStartDistance;
    static inline float fogEndDistance = RenderSettingsDefaults{}.fogEndDistance;
    // A material of ShaderKind::Sky, or nullptr (cameras then clear to their background colour).
    static inline std::shared_ptr<Material> skybox;

    // Back to the defaults, without a sky (tests, a new scene).
    static void Reset();
};

}  // namespace engine
