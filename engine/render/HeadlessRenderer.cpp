/*
 * Keeps textures in a map from id to description and texel bytes, so creating, updating and
 * destroying them touches ordinary memory only. Id 0 is a white texel made by the constructor,
 * which neither UpdateTexture nor DestroyTexture will change. The constructor and Resize both pass
 * their size on to the global Screen.
 */
#include "engine/render/HeadlessRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Screen.h"
#include "engine/render/detail/TextureRules.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int width, int height) : width_(width), height_(height) {
    Screen::SetSize(width, height);
    textures_[0] = {TextureDesc{1, 1, false, false}, {255, 255, 255, 255}};
}

void HeadlessRenderer::Resize(int width, int height) {
    // A zero or negative size is ignored, so the previous size stays in force here and in Screen.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    Screen::SetSize(width, height);
}

TextureId HeadlessRenderer::CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> texels) {
    Texture t{desc, std::vector<std::uint8_t>(detail::TexelBytes(desc))};
    // Short texel data fills what it covers; the rest stays transparent.
    std::memcpy(t.texels.data(), texels.data(), std::min(texels.size(), t.texels.size()));
    // Ids count up from 1 and a destroyed one is not handed out again, so a stale id finds
    // nothing.
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(t));
    return id;
}

void HeadlessRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height,
                                     std::span<const std::uint8_t> texels) {
    auto it = textures_.find(id);
    if (it == textures_.end() || id == 0) return;
    Texture& t = it->second;
    if (!detail::ValidUpdate(t.desc, x, y, width, height, texels.size())) return;
    const std::size_t bpp = t.desc.singleChannel ? 1 : 4;
    // Rows are copied singly because the source is packed at `width` texels while a target row
    // spans desc.width. In a four-byte texture 8 wide, x = 2, y = 1 starts at byte (1 * 8 + 2) * 4
    // = 40.
    for (int row = 0; row < height; ++row)
        std::memcpy(&t.texels[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(t.desc.width) +
                               static_cast<std::size_t>(x)) * bpp],
                    &texels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * bpp],
                    static_cast<std::size_t>(width) * bpp);
}

void HeadlessRenderer::DestroyTexture(TextureId id) {
    if (id != 0) textures_.erase(id);
}

const HeadlessRenderer::Texture* HeadlessRenderer::FindTexture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
