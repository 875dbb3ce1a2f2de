/*
 * Walks a frame in draw order and turns it into calls on the backend's virtual hooks, counting
 * draws and state changes as it issues them. Render resets the counters, runs the 3D walk, then
 * the 2D walk when there is a non-empty list, and sums the changes before EndFrame. Both walks
 * remember what they last bound and bind again on a difference, so the order of the incoming items
 * decides what a frame costs.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Pixel count grows with the square of the scale, hence the root: 2000 × 1000 under a limit of
// 500000 gives sqrt(0.25) = 0.5, so 1000 × 500. The product is taken in double because it could
// overflow an int.
DrawSize LimitPixels(int width, int height, int maxPixels) {
    const double pixels = static_cast<double>(width) * height;
    if (maxPixels <= 0 || pixels <= maxPixels) return {width, height};
    const double scale = std::sqrt(maxPixels / pixels);
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

void Renderer::Render(const RenderFrame& frame) {
    stats_ = {};
    BeginFrame(frame);
    Walk3D(frame);
    if (frame.ui && !frame.ui->empty()) Walk2D(frame, *frame.ui);
    stats_.stateChanges = stats_.shaderChanges + stats_.materialChanges + stats_.textureChanges;
    EndFrame(frame);
}

void Renderer::Walk3D(const RenderFrame& frame) {
    if (!frame.hasCamera) return;
    if (frame.sky) {
        BindShader(ShaderKind::Sky, BlendMode::Opaque);
        BindMaterial(*frame.sky);
        DrawSky(frame, *frame.sky);
        stats_.shaderChanges++;
        stats_.materialChanges++;
        stats_.drawCalls++;
        stats_.triangles += 1;  // one triangle covering the screen
    }
    // A separate flag is needed because the zero values of shader and blend could match the first
    // item's, which would then go unbound.
    bool bound = false;
    ShaderKind shader{};
    BlendMode blend{};
    const Material* material = nullptr;
    for (const DrawItem& item : frame.items) {
        const Material& m = *item.material;
        if (!bound || m.shader() != shader || m.blend() != blend) {
            bound = true;
            shader = m.shader();
            blend = m.blend();
            BindShader(shader, blend);
            stats_.shaderChanges++;
            material = nullptr;  // a newly bound program has none of the material's values yet
        }
        if (&m != material) {
            material = &m;
            BindMaterial(m);
            stats_.materialChanges++;
        }
        Draw(frame, item);
        stats_.drawCalls++;
        stats_.triangles += item.triangleCount();
    }
}

void Renderer::Walk2D(const RenderFrame& frame, const DrawList2D& list) {
    Begin2D(frame);
    auto quads = list.quads();
    auto models = list.models();
    const auto sameBatch = [](const Quad2D& a, const Quad2D& b) {
        if (a.texture != b.texture || a.clipped != b.clipped) return false;
        return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width &&
                              a.clip.height == b.clip.height);
    };
    bool bound = false;
    TextureId texture = 0;
    std::size_t model = 0;
    bool inModels = false;
    // With five quads and one model whose beforeQuad is 3, this draws quads 0 to 2, the model,
    // then quads 3 and 4. It relies on models being in ascending beforeQuad order, none beyond the
    // quad count.
    for (std::size_t first = 0; first < quads.size() || model < models.size();) {
        // Figure pieces go where they were added among the quads; a batch never spans one.
        if (model < models.size() && models[model].beforeQuad <= first) {
            if (!inModels) stats_.shaderChanges++;
            inModels = true;
            const Model2D& m = models[model++];
            DrawModel2D(frame, m);
            stats_.drawCalls++;
            stats_.models2D++;
            if (m.firstOfFigure) stats_.figures2D++;
            stats_.triangles += m.indexCount / 3;
            continue;
        }
        if (inModels) {
            // The remembered texture is kept across the run of models, so the backend must have it
            // in effect again once this returns.
            Resume2D(frame);
            stats_.shaderChanges++;
            inModels = false;
        }
        const std::size_t limit = model < models.size() ? models[model].beforeQuad : quads.size();
        std::size_t end = first + 1;
        while (end < limit && sameBatch(quads[first], quads[end])) ++end;
        if (!bound || quads[first].texture != texture) {
            bound = true;
            texture = quads[first].texture;
            BindTexture(texture);
            stats_.textureChanges++;
        }
        DrawQuads(list, first, end - first);
        stats_.drawCalls++;
        stats_.triangles += static_cast<std::int64_t>(2 * (end - first));
        stats_.quads2D += static_cast<int>(end - first);
        first = end;
    }
}

}  // namespace engine
