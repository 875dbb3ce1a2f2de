// A headless app with the render system on the headless backend, and helpers to build a scene.
#pragma once

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/HeadlessApp.h"

// Connects an app to a 540 by 960 backend that needs no window, so that a test can place cameras
// and meshes, run frames through app and read back what was drawn. The render settings are global,
// so they are reset both before and after each test to keep one test's fog or sky out of the next.
class RenderFixture : public testing::Test {
protected:
    RenderFixture() {
        engine::RenderSettings::Reset();
        auto backend = std::make_unique<engine::HeadlessRenderer>(540, 960);
        // Taken before the move: graphics owns the backend from then on, and this pointer is valid
        // only as long as graphics is.
        headless = backend.get();
        graphics = std::make_unique<engine::Graphics>(std::move(backend));
        graphics->AttachTo(app.app());
    }
    ~RenderFixture() override { engine::RenderSettings::Reset(); }

    engine::Camera& AddCamera(engine::Vec3 position = {0, 0, -10}, engine::Vec3 euler = {0, 0, 0}) {
        auto& go = app.scene().CreateGameObject("Camera");
        go.tag = "MainCamera";
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        auto& camera = go.AddComponent<engine::Camera>();
        // A solid colour keeps the sky from adding a draw to the counts; a test that wants one
        // sets the flag itself.
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        return camera;
    }

    engine::MeshRenderer& AddRenderer(const char* name, std::shared_ptr<engine::Material> material,
                                      engine::Vec3 position = {0, 0, 0},
                                      engine::Primitives::MeshPtr mesh = engine::Primitives::Box()) {
        auto& go = app.scene().CreateGameObject(name);
        go.transform().SetPosition(position);
        return go.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    }

    const engine::RenderFrame& frame() const { return graphics->lastFrameData(); }
    engine::FrameStats stats() const { return graphics->lastFrame(); }

    // Declared before graphics, which attaches to it, so that it is destroyed after it.
    testing_support::HeadlessApp app;
    engine::HeadlessRenderer* headless = nullptr;
    std::unique_ptr<engine::Graphics> graphics;
};
