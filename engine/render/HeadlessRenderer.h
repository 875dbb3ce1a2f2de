// The render backend without a display: it draws nothing, counts every frame like the GL backend,
// and keeps textures' texels in memory so tests can read them (or derive from it to record its calls).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    // Sets Screen to this size.
    explicit HeadlessRenderer(int width = 540, int height = 960);

    TextureId CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> texels) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height, std::span<const std::uint8_t> texels) override;
    void DestroyTexture(TextureId id) override;

    // Nothing is drawn, so there are no pixels.
    std::optional<PixelImage> CaptureFrame() override { return std::nullopt; }
    Vec2 size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void Resize(int width, int height);

    struct Texture {
        TextureDesc desc;
        std::vector<std::uint8_t> texels;
    };
    // The texture's description and texels, or nullptr for an unknown id.
    const Texture* FindTexture(TextureId id) const;
    std::size_t textureCount() const { return textures_.size(); }

protected:
    void BeginFrame(const RenderFrame&) override {}
    void DrawSky(const RenderFrame&, const Material&) override {}
    void BindShader(ShaderKind, BlendMode) override {}
    void BindMaterial(const Material&) override {}
    void Draw(const RenderFrame&, const DrawItem&) override {}
    void Begin2D(const RenderFrame&) override {}
    void BindTexture(TextureId) override {}
    void DrawQuads(const DrawList2D&, std::size_t, std::size_t) override {}
    void DrawModel2D(const RenderFrame&, const Model2D&) override {}
    void Resume2D(const RenderFrame&) override {}
    void EndFrame(const RenderFrame&) override {}

private:
    int width_;
    int height_;
    std::map<TextureId, Texture> textures_;
    TextureId nextId_ = 1;
};

}  // namespace engine
