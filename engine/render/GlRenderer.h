// The OpenGL 3.3 core backend, drawing into a Window's context: flat-shaded lit surfaces with one
// directional light, ambient light and linear fog, a gradient sky, animated water, blended trails
// and particles after the opaque items, then the 2D layer with scissor clipping, its figures lit by
// a fixed light from the upper left front. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Window;

class GlRenderer final : public Renderer {
public:
    struct CreateResult {
        std::unique_ptr<GlRenderer> renderer;
        std::string error;
    };
    // Compiles the shaders in the window's context; the window must outlive the renderer.
    static CreateResult Create(Window& window);
    ~GlRenderer() override;

    TextureId CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> texels) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height, std::span<const std::uint8_t> texels) override;
    void DestroyTexture(TextureId id) override;

    // Reads back the frame last rendered (before it was presented).
    std::optional<PixelImage> CaptureFrame() override;
    Vec2 size() const override;

    // Presents each frame after drawing it (default on); off for captures only.
    void SetPresent(bool present) { present_ = present; }

protected:
    void BeginFrame(const RenderFrame& frame) override;
    void DrawSky(const RenderFrame& frame, const Material& sky) override;
    void BindShader(ShaderKind shader, BlendMode blend) override;
    void BindMaterial(const Material& material) override;
    void Draw(const RenderFrame& frame, const DrawItem& item) override;
    void Begin2D(const RenderFrame& frame) override;
    void BindTexture(TextureId texture) override;
    void DrawQuads(const DrawList2D& list, std::size_t first, std::size_t count) override;
    void DrawModel2D(const RenderFrame& frame, const Model2D& model) override;
    void Resume2D(const RenderFrame& frame) override;
    void EndFrame(const RenderFrame& frame) override;
    void ApplyDetail(const RenderDetail& detail) override;

private:
    struct State;
    GlRenderer(Window& window, std::unique_ptr<State> state);
    void UploadTexture(TextureId id, const std::uint8_t* texels);
    void SetClip(bool clipped, const Rect& clip);

    Window& window_;
    std::unique_ptr<State> state_;
    bool present_ = true;
};

}  // namespace engine
