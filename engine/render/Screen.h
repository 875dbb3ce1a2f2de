// The size of the screen being drawn to, in pixels (the window's drawable size, or the headless
// backend's chosen size). Set by the render backend; read by cameras and the UI. Main thread only.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Vec2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    static float aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
    // Called by the backend when the drawable size changes; ignores non-positive sizes.
    static void SetSize(int width, int height);

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

}  // namespace engine
