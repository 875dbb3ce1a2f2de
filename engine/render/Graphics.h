// The render system of an app: gathers the enabled cameras, lights, renderers, trails and particle
// systems, builds the frame's draw list and hands it to its backend in Phase::Render. The UI fills
// ui() during Phase::UI; it is emptied once the frame is drawn. One at a time; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace engine {

class App;

class Graphics {
public:
    explicit Graphics(std::unique_ptr<Renderer> backend);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics& Current();
    static bool HasCurrent();

    // Draws every frame in Phase::Render.
    void AttachTo(App& app);

    // Builds and draws one frame now (the Render phase calls it).
    void RenderFrameNow();

    // Off for unattended simulation: no frame is built or drawn and the UI draws no 2D list, so a
    // run pays for nothing that nobody sees. The game itself runs the same either way.
    void SetPresenting(bool presenting) { presenting_ = presenting; }
    bool presenting() const { return presenting_; }
    // True while the current graphics presents nothing: what exists only to be seen can rest.
    static bool PresentsNothing() { return HasCurrent() && !Current().presenting(); }

    // On, neighbouring items of the sorted frame that differ only in transform and main colour
    // (Lit, Unlit and particle surfaces of one blend and queue) become one draw: their vertices go
    // to the frame's dynamic buffer in world space with the colour baked in. Off (the default), each
    // renderer part is its own draw, as tests that count draws expect.
    void SetBatching(bool batching) { batching_ = batching; }
    bool batching() const { return batching_; }

    Renderer& renderer() { return *backend_; }
    TextureStore& textures() { return *backend_; }
    DrawList2D& ui() { return ui_; }
    // The frame last built: what was drawn, in order.
    const RenderFrame& lastFrameData() const { return frame_; }
    FrameStats lastFrame() const { return backend_->lastFrame(); }

private:
    void BuildFrame();
    void MergeBatches(std::size_t begin, std::size_t end);
    const Material& BatchMaterial(const Material& like);

    std::unique_ptr<Renderer> backend_;
    DrawList2D ui_;
    RenderFrame frame_;
    bool presenting_ = true;
    bool batching_ = false;
    std::vector<DrawItem> merged_;
    std::vector<std::unique_ptr<Material>> batchMaterials_;
};

}  // namespace engine
