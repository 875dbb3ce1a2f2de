// An RGBA8 picture in memory, rows from the top, and writing it as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, top row first

    // The pixel at column x, row y counted from the top, as 0..1 colour.
    Color At(int x, int y) const;
    // The same pixel with y counted from the bottom, as screen points are.
    Color AtScreen(int x, int y) const { return At(x, height - 1 - y); }
};

struct WriteResult {
    bool ok = false;
    std::string error;
};

// Writes atomically: a temporary file beside `path` renamed over it once complete.
WriteResult WritePng(const std::filesystem::path& path, const PixelImage& image);

}  // namespace engine
