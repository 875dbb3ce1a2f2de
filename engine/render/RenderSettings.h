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

class RenderSettings {
public:
    static inline Color ambientLight{0.55f, 0.6f, 0.7f, 1};
    static inline AmbientMode ambientMode = AmbientMode::Flat;
    static inline bool fog = false;
    static inline Color fogColor{0.8f, 0.87f, 0.95f, 1};
    // Linear fog by distance from the camera: none before start, full from end.
    static inline float fogStartDistance = 20;
    static inline float fogEndDistance = 80;
    // A material of ShaderKind::Sky, or nullptr (cameras then clear to their background colour).
    static inline std::shared_ptr<Material> skybox;

    // Back to the values above (tests, a new scene).
    static void Reset();
};

}  // namespace engine
