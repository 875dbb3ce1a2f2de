// The render backend interface. Render() walks the frame in draw order and counts what it issues;
// a backend implements the protected hooks to carry it out. Main thread only.
//
// Writing another backend: derive from Renderer, implement the hooks (each is called once per
// state change or draw the walk decides on, so the counts are identical across backends), the
// TextureStore functions, CaptureFrame() and size(), and call Screen::SetSize when the size changes.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/Draw2D.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace engine {

struct FrameStats {
    int drawCalls = 0;  // 3D items, the sky and 2D batches
    // shaderChanges + materialChanges + textureChanges
    int stateChanges = 0;
    int shaderChanges = 0;
    int materialChanges = 0;
    int textureChanges = 0;
    std::int64_t triangles = 0;
    int quads2D = 0;
    int models2D = 0;   // figure pieces drawn inside the 2D layer (each also a draw call)
    int figures2D = 0;  // figures those pieces make up
};

// What each frame's pixels may cost: the settings a player's quality choice varies.
struct RenderDetail {
    // Anti-aliasing samples per pixel (0 or 1: none), at most what the device offers.
    int msaaSamples = 4;
    // A frame larger than this many pixels is drawn smaller, keeping its shape, and scaled up to the
    // window; 0 for no limit.
    int maxPixels = 0;

    bool operator==(const RenderDetail&) const = default;
};

class Renderer : public TextureStore {
public:
    ~Renderer() override = default;

    void Render(const RenderFrame& frame);
    FrameStats lastFrame() const { return stats_; }

    // Takes effect from the next frame.
    void SetDetail(const RenderDetail& detail) {
        detail_ = detail;
        ApplyDetail(detail);
    }
    // As last asked for (the backend may offer less).
    const RenderDetail& detail() const { return detail_; }

    // The pixels of the frame last rendered, or nullopt when the backend keeps none.
    virtual std::optional<PixelImage> CaptureFrame() = 0;
    // Drawable size in pixels.
    virtual Vec2 size() const = 0;

protected:
    virtual void BeginFrame(const RenderFrame& frame) = 0;
    virtual void DrawSky(const RenderFrame& frame, const Material& sky) = 0;
    virtual void BindShader(ShaderKind shader, BlendMode blend) = 0;
    virtual void BindMaterial(const Material& material) = 0;
    virtual void Draw(const RenderFrame& frame, const DrawItem& item) = 0;
    virtual void Begin2D(const RenderFrame& frame) = 0;
    virtual void BindTexture(TextureId texture) = 0;
    // Quads [first, first + count) of the 2D list share one texture and one clip rectangle.
    virtual void DrawQuads(const DrawList2D& list, std::size_t first, std::size_t count) = 0;
    // A figure piece of the 2D layer; a run of them is followed by Resume2D before the next quads.
    virtual void DrawModel2D(const RenderFrame& frame, const Model2D& model) = 0;
    virtual void Resume2D(const RenderFrame& frame) = 0;
    virtual void EndFrame(const RenderFrame& frame) = 0;
    virtual void ApplyDetail(const RenderDetail&) {}

private:
    void Walk3D(const RenderFrame& frame);
    void Walk2D(const RenderFrame& frame, const DrawList2D& list);

    FrameStats stats_;
    RenderDetail detail_;
};

// The size a frame of width × height is drawn at under a limit of maxPixels (see RenderDetail).
struct DrawSize {
    int width = 0;
    int height = 0;
};
DrawSize LimitPixels(int width, int height, int maxPixels);

}  // namespace engine
