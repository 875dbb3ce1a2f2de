/*
 * Reads pixels from an RGBA8 image as colours and writes images to disk as PNG. WritePng checks
 * the dimensions against the byte count, encodes the whole picture into memory, then saves it
 * through a temporary file, so a failed encode never touches the disk.
 */
#include "engine/render/PixelImage.h"

#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <fstream>

namespace engine {

Color PixelImage::At(int x, int y) const {
    // Coordinates outside the picture give transparent black instead of an error.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

WriteResult WritePng(const std::filesystem::path& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return {false, "image has no pixels or a wrong pixel count"};
    std::vector<unsigned char> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return {false, "PNG encoding failed"};

    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.flush();
        // The flush comes first so that buffered write errors show up in this check.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return {false, "cannot write " + temp.string()};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return {false, "cannot replace " + path.string()};
    }
    return {true, {}};
}

}  // namespace engine
