/*
 * Creates the hidden GL window and renderer for screenshot tests and measures images by counting
 * pixels close to a colour. CountNear reduces to CountInRect, which judges each pixel with
 * ColorDifference.
 */
#include "tests/support/GlCapture.h"

#include <algorithm>

namespace testing_support {

HiddenGlWindow MakeHiddenGlWindow(int width, int height) {
    engine::Window::Settings ws;
    ws.width = width;
    ws.height = height;
    ws.hidden = true;
    ws.vsync = false;
    auto created = engine::Window::Create(ws);
    // Either failure returns null for both pointers, with the error of the step that failed.
    if (!created.window) return {nullptr, nullptr, created.error};
    auto gl = engine::GlRenderer::Create(*created.window);
    if (!gl.renderer) return {nullptr, nullptr, gl.error};
    return {std::move(created.window), std::move(gl.renderer), {}};
}

float ColorDifference(engine::Color a, engine::Color b) {
    // Vec3 drops alpha: channel differences of 0.1, 0 and 0.3 give 0.3.
    const engine::Vec3 d = glm::abs(engine::Vec3(a) - engine::Vec3(b));
    return std::max({d.x, d.y, d.z});
}

int CountInRect(const engine::PixelImage& image, engine::Rect r, engine::Color color, float tolerance) {
    int n = 0;
    // Edges are cut to whole pixels and the end is left out: x 10.7 with width 3 covers 10, 11 and
    // 12. Pixels outside the image are skipped.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                ColorDifference(image.AtScreen(x, y), color) < tolerance)
                ++n;
    return n;
}

int CountNear(const engine::PixelImage& image, engine::Vec2 at, int radius, engine::Color color, float tolerance) {
    // The centre pixel counts too, so radius 2 gives a side of 5.
    const float side = static_cast<float>(2 * radius + 1);
    return CountInRect(image, {at.x - static_cast<float>(radius), at.y - static_cast<float>(radius), side, side}, color,
                       tolerance);
}

std::filesystem::path NextToTheBinary(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

engine::EngineOptions HiddenWindowEngineOptions() {
    engine::EngineOptions options;
    options.headless = false;
    options.hiddenWindow = true;
    options.sound = false;
    options.vsync = false;
    return options;
}

}  // namespace testing_support
