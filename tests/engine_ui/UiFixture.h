// A headless app with input, the headless renderer and the UI attached, plus pointer helpers that
// inject an event and step one frame. The render system lives in UiFixture.cpp: its headers declare
// a pixel-buffer engine::Image that clashes with the UI's Image, so tests never include both.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/HeadlessApp.h"

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int width = 540, int height = 960);
    ~UiTest() override;

    engine::Scene& scene() { return app_.scene(); }
    engine::Transform& root() { return canvas_->transform(); }
    void Frames(int n) { app_.Frames(n); }
    void Resize(int w, int h);
    // The quads the UI draws now.
    std::span<const engine::Quad2D> DrawNow();
    // The whole 2D list the UI draws now (quads and figure pieces).
    const engine::DrawList2D& DrawListNow();
    // Whether the 3D frame last built draws something for this component.
    bool InWorldFrame(const engine::Component& source) const;

    struct Texels {
        engine::TextureDesc desc;
        std::vector<std::uint8_t> texels;
    };
    // A texture of the headless renderer, or nullopt for an unknown id.
    std::optional<Texels> FindTexture(engine::TextureId id) const;

    void Press(engine::Vec2 p) {
        engine::Input::InjectPointer(true, p);
        Frames(1);
    }
    void MoveTo(engine::Vec2 p) {
        engine::Input::InjectPointerMove(p);
        Frames(1);
    }
    void Release(engine::Vec2 p) {
        engine::Input::InjectPointerMove(p);
        engine::Input::InjectPointer(false, p);
        Frames(1);
    }
    void Tap(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    // A key pressed for one frame and released the next.
    void Key(engine::Key k) {
        engine::Input::InjectKey(k, true);
        Frames(1);
        engine::Input::InjectKey(k, false);
        Frames(1);
    }
    // Window-pixel centre of an element as laid out.
    static engine::Vec2 Centre(const engine::RectTransform& rt) {
        const engine::Rect r = rt.ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    struct Backend;
    testing_support::HeadlessApp app_;
    std::unique_ptr<Backend> backend_;
    engine::Canvas* canvas_ = nullptr;
};
