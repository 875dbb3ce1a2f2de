// Draws the game's icon, the snowball emblem on a tile of ice, as square PNGs for the desktop's
// hicolor theme: make_icon OUT_DIR SIZE... writes OUT_DIR/SIZE.png for each size. Drawn from signed
// distances, as the engine's code-drawn sprites are, so no art ships with the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

namespace {

using engine::Color;
using engine::Vec2;

float Circle(Vec2 p, float r) { return glm::length(p) - r; }
float RoundedBox(Vec2 p, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// Coverage of a shape whose signed distance is `d`, with a one-pixel soft edge.
float Coverage(float d, float pixel) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); }
// Porter-Duff "over" in straight alpha: `above` with coverage `alpha` laid on `below`.
Color Over(Color below, Color above, float alpha) {
    const float a = alpha + below.a * (1 - alpha);
    if (a <= 0) return {0, 0, 0, 0};
    const glm::vec3 rgb = (glm::vec3(above) * alpha + glm::vec3(below) * below.a * (1 - alpha)) / a;
    return {rgb, a};
}

// The colour at p in [-1, 1]², y up.
Color Shade(Vec2 p, float pixel) {
    Color c{0, 0, 0, 0};
    // The ice tile, lighter towards the top.
    const float tile = RoundedBox(p, {0.92f, 0.92f}, 0.22f);
    const Color iceTop{0.55f, 0.82f, 0.98f, 1}, iceBottom{0.16f, 0.47f, 0.80f, 1};
    c = Over(c, glm::mix(iceBottom, iceTop, 0.5f + 0.5f * p.y), Coverage(tile, pixel));
    // The ball's shadow on the ice.
    const float shadow = Circle({(p.x - 0.08f) / 1.6f, (p.y + 0.5f) / 0.45f}, 0.36f);
    c = Over(c, {0.08f, 0.25f, 0.48f, 1}, 0.55f * Coverage(shadow * 0.45f, pixel) * Coverage(tile, pixel));
    // The snowball: white, shaded away from a light at the top left, with a bright spot.
    const Vec2 centre{-0.02f, 0.06f};
    const float radius = 0.6f;
    const float ball = Circle(p - centre, radius);
    const Vec2 n = (p - centre) / radius;
    const float lit = std::clamp(0.75f + 0.35f * glm::dot(n, glm::normalize(Vec2(-0.6f, 0.8f))), 0.0f, 1.0f);
    const Color snow{0.80f + 0.2f * lit, 0.86f + 0.14f * lit, 0.93f + 0.07f * lit, 1};
    c = Over(c, snow, Coverage(ball, pixel));
    const float spot = Circle(p - centre - Vec2(-0.22f, 0.24f), 0.14f);
    c = Over(c, {1, 1, 1, 1}, 0.8f * Coverage(spot, pixel * 6) * Coverage(ball, pixel));
    // A ring of darker snow around the ball's edge, so it reads at 16 pixels.
    const float rim = std::abs(ball + 0.02f) - 0.02f;
    c = Over(c, {0.45f, 0.62f, 0.80f, 1}, 0.7f * Coverage(rim, pixel));
    return c;
}

engine::PixelImage Draw(int size) {
    engine::PixelImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const float pixel = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p{(x + 0.5f) * pixel - 1, 1 - (y + 0.5f) * pixel};
            const Color c = Shade(p, pixel);
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icon: %s is not a size between 8 and 1024\n", argv[i]);
            return 2;
        }
        const auto written = engine::WritePng(out / (std::to_string(size) + ".png"), Draw(size));
        if (!written.ok) {
            std::fprintf(stderr, "make_icon: %s\n", written.error.c_str());
            return 1;
        }
    }
    return 0;
}
