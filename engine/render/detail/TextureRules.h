// Texture size and update checks shared by the render backends, so both accept and refuse alike.
#pragma once

#include <cstddef>

#include "engine/render/Draw2D.h"

namespace engine::detail {

inline std::size_t TexelBytes(const TextureDesc& d) {
    return static_cast<std::size_t>(d.width > 0 ? d.width : 0) * static_cast<std::size_t>(d.height > 0 ? d.height : 0) *
           (d.singleChannel ? 1u : 4u);
}

// An update must lie inside the texture and bring enough texels for its rectangle.
inline bool ValidUpdate(const TextureDesc& d, int x, int y, int width, int height, std::size_t bytes) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > d.width || y + height > d.height) return false;
    return bytes >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (d.singleChannel ? 1u : 4u);
}

}  // namespace engine::detail
