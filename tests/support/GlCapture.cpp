/*
 * Opens hidden GL windows for screenshot tests, measures the pixels of captured images and picks
 * the output path. UseGles() reads the environment on each call and steers window, engine options
 * and folder alike, so the variable has to stay the same throughout a run. The pixel counts and
 * the frame comparison all rest on ColorDifference.
 */
#include "tests/support/GlCapture.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace testing_support {

bool UseGles() {
    // Unset gives null, tested first; only exactly "1" counts, so "true" means no.
    const char* value = std::getenv("SNOWBALL_GLES");
    return value && std::string_view(value) == "1";
}

HiddenGlWindow MakeHiddenGlWindow(int width, int height, std::optional<bool> gles) {
    engine::Window::Settings ws;
    ws.gles = gles.value_or(UseGles());
    ws.width = width;
    ws.height = height;
    ws.hidden = true;
    ws.vsync = false;
    auto created = engine::Window::Create(ws);
    if (!created.window) return {nullptr, nullptr, created.error};
    auto gl = engine::GlRenderer::Create(*created.window);
    if (!gl.renderer) return {nullptr, nullptr, gl.error};
    // HiddenGlWindow declares the window first, so the renderer made from it is destroyed before
    // it.
    return {std::move(created.window), std::move(gl.renderer), {}};
}

float ColorDifference(engine::Color a, engine::Color b) {
    const engine::Vec3 d = glm::abs(engine::Vec3(a) - engine::Vec3(b));
    return std::max({d.x, d.y, d.z});
}

int CountInRect(const engine::PixelImage& image, engine::Rect r, engine::Color color, float tolerance) {
    int n = 0;
    // Casts drop the fraction and the end is exclusive: x 10.5 with width 3 visits 10, 11 and 12.
    // Pixels outside the image are skipped, and a tolerance of 0 matches nothing.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                ColorDifference(image.AtScreen(x, y), color) < tolerance)
                ++n;
    return n;
}

int CountNear(const engine::PixelImage& image, engine::Vec2 at, int radius, engine::Color color, float tolerance) {
    // Radius 2 gives side 5; around x = 10 that is 8 to 12.
    const float side = static_cast<float>(2 * radius + 1);
    return CountInRect(image, {at.x - static_cast<float>(radius), at.y - static_cast<float>(radius), side, side}, color,
                       tolerance);
}

FrameDifference CompareFrames(const engine::PixelImage& a, const engine::PixelImage& b, float tolerance) {
    // Frames of unequal size count as wholly different.
    if (a.width != b.width || a.height != b.height) return {1, 1};
    FrameDifference d;
    int beyond = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const float diff = ColorDifference(a.AtScreen(x, y), b.AtScreen(x, y));
            d.largest = std::max(d.largest, diff);
            beyond += diff > tolerance;
        }
    // Two pixels beyond in a 4x2 frame give 0.25; an empty frame gives 0 instead of dividing by
    // zero.
    d.shareBeyond = a.width * a.height > 0 ? static_cast<double>(beyond) / (a.width * a.height) : 0;
    return d;
}

std::filesystem::path NextToTheBinary(const char* name) {
    const std::filesystem::path beside = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    if (!UseGles()) return beside / name;
    std::error_code ec;
    // With `ec` a failure does not throw, and the path is returned regardless.
    std::filesystem::create_directories(beside / "gles", ec);
    return beside / "gles" / name;
}

engine::EngineOptions HiddenWindowEngineOptions() {
    engine::EngineOptions options;
    options.headless = false;
    options.hiddenWindow = true;
    options.sound = false;
    options.vsync = false;
    options.gles = UseGles();
    return options;
}

}  // namespace testing_support
