// What the GL screenshot tests share: a hidden window with the GL backend on the private Xvfb
// display, pixel comparisons, and where the PNGs go (beside the test binary). With SNOWBALL_GLES=1
// in the environment every window gets an OpenGL ES 3.0 context instead (the CTest entries with the
// ".gles" suffix), and the PNGs go to a gles/ folder beside the binary.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/host/Engine.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Window.h"

namespace testing_support {

struct HiddenGlWindow {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string error;  // why there is none
};
// Whether the screenshot tests run on OpenGL ES 3.0 (SNOWBALL_GLES=1).
bool UseGles();
// A hidden window of this size without vsync and its GL backend; `gles` as UseGles() unless given.
HiddenGlWindow MakeHiddenGlWindow(int width, int height, std::optional<bool> gles = std::nullopt);
// The whole engine in a hidden GL window, without vsync or a sound device.
engine::EngineOptions HiddenWindowEngineOptions();

// The largest difference of the red, green and blue channels.
float ColorDifference(engine::Color a, engine::Color b);
// Pixels of `image` within `tolerance` of `color`, inside a rectangle in screen pixels (y up).
int CountInRect(const engine::PixelImage& image, engine::Rect r, engine::Color color, float tolerance);
// The same, in the square of `radius` around a screen point.
int CountNear(const engine::PixelImage& image, engine::Vec2 at, int radius, engine::Color color, float tolerance);

// How far two frames of one size are apart: the largest channel difference, and the share of
// pixels that differ by more than the tolerance.
struct FrameDifference {
    float largest = 0;
    double shareBeyond = 0;
};
FrameDifference CompareFrames(const engine::PixelImage& a, const engine::PixelImage& b, float tolerance);

std::filesystem::path NextToTheBinary(const char* name);

}  // namespace testing_support
