/*
 * Connects input, graphics and UI to the headless app and lets tests read back what was drawn.
 * Drawing on demand refills the 2D list without stepping a frame, while the world check reads the
 * last frame built.
 */
#include "UiFixture.h"

#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderer.h"

struct UiTest::Backend {
    // Owned by graphics, and declared first because graphics takes this pointer during
    // initialisation.
    engine::HeadlessRenderer* renderer;
    engine::Graphics graphics;
    explicit Backend(int w, int h)
        : renderer(new engine::HeadlessRenderer(w, h)),
          graphics(std::unique_ptr<engine::Renderer>(renderer)) {}
};

UiTest::UiTest(int width, int height) : backend_(std::make_unique<Backend>(width, height)) {
    engine::Input::AttachTo(app_.app());
    backend_->graphics.AttachTo(app_.app());
    engine::Ui::AttachTo(app_.app());
    engine::Input::SetScreenSize(width, height);
    canvas_ = &engine::UiFactory::CreateCanvas(app_.scene());
}

// Defined here because destroying backend_ needs the complete Backend type.
UiTest::~UiTest() = default;

void UiTest::Resize(int w, int h) {
    backend_->renderer->Resize(w, h);
    engine::Input::SetScreenSize(w, h);
}

std::span<const engine::Quad2D> UiTest::DrawNow() {
    // Without this, quads from earlier draws would stay in the list. Spans returned before are
    // stale after it.
    backend_->graphics.ui().Clear();
    engine::Ui::DrawCanvases();
    return backend_->graphics.ui().quads();
}

const engine::DrawList2D& UiTest::DrawListNow() {
    DrawNow();
    return backend_->graphics.ui();
}

bool UiTest::InWorldFrame(const engine::Component& source) const {
    for (const engine::DrawItem& d : backend_->graphics.lastFrameData().items)
        if (d.source == source.id()) return true;
    return false;
}

std::optional<UiTest::Texels> UiTest::FindTexture(engine::TextureId id) const {
    const auto* t = backend_->renderer->FindTexture(id);
    if (!t) return std::nullopt;
    return Texels{t->desc, t->texels};
}
