// The small screen the screenshot test draws: a panel with a title, a kill count, a rank gauge, a
// radial gauge, a rating caption and a button, built from the UI toolkit alone. Kept apart from
// the GL test's translation unit because the render headers declare their own engine::Image.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Scene;
}

struct ScreenshotPanel {
    struct Label {
        const char* text;
        engine::Rect screen;       // where it was laid out, window pixels
        engine::Color ink;         // its colour
        engine::Color background;  // the colour behind it
    };
    std::vector<Label> labels;
    engine::Vec2 gaugeFilled, gaugeEmpty;  // window points inside and beyond the bar's fill
    engine::Color fill, track;
    engine::Vec2 button;
    engine::Color buttonColor;
};

// Builds the panel under a new canvas and lays it out.
ScreenshotPanel BuildScreenshotPanel(engine::Scene& scene);
