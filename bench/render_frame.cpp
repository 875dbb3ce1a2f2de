// The cost of building and submitting one frame of about 200 objects on the headless backend, each
// surface on its own (the reference) and batched, and the heap allocations a steady frame makes
// (counted at the C allocator; the aim is 0).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// An arena's worth of things: 24 field parts of two materials, 160 props and contestants in six
// colours, a camera, a sun, a sky, 10 trails following movers and 4 particle effects.
struct ArenaScene {
    App app;
    Scene scene;
    Graphics graphics{std::make_unique<HeadlessRenderer>(540, 960)};
    std::vector<Transform*> movers;

    ArenaScene() {
        scene.AttachTo(app);
        graphics.AttachTo(app);
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::skybox = Material::Create(ShaderKind::Sky);
        auto& cam = scene.CreateGameObject("Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 12, -20});
        cam.transform().SetEulerAngles({30, 0, 0});
        cam.AddComponent<Camera>();
        scene.CreateGameObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, 30, 0});

        auto top = Material::Create(ShaderKind::Lit, {0.9f, 0.95f, 1, 1});
        auto side = Material::Create(ShaderKind::Lit, {0.5f, 0.7f, 0.9f, 1});
        for (int i = 0; i < 24; ++i) {
            auto& part = scene.CreateGameObject("Part").AddComponent<MeshRenderer>(
                Primitives::RingSector({5, 9, 15.0f * i, 15.0f * (i + 1), 1, 3}), top);
            part.SetSharedMaterial(side, 1);
        }
        std::vector<std::shared_ptr<Material>> colours;
        for (int c = 0; c < 6; ++c) colours.push_back(Material::Create(ShaderKind::Lit, {0.2f * c, 0.5f, 1 - 0.1f * c, 1}));
        for (int i = 0; i < 160; ++i) {
            auto& go = scene.CreateGameObject("Prop");
            go.transform().SetPosition({static_cast<float>(i % 16) - 8, 0.5f, static_cast<float>(i / 16) - 5});
            go.AddComponent<MeshRenderer>(i % 2 ? Primitives::Sphere(0.4f, 1) : Primitives::Capsule(0.3f, 1.2f, 8),
                                          colours[static_cast<std::size_t>(i) % colours.size()]);
        }
        for (int i = 0; i < 10; ++i) {
            auto& go = scene.CreateGameObject("Mover");
            auto& trail = go.AddComponent<TrailRenderer>();
            trail.time = 1;
            trail.alignment = TrailAlignment::Ground;
            movers.push_back(&go.transform());
        }
        for (int i = 0; i < 4; ++i) {
            auto& fx = scene.CreateGameObject("Effect").AddComponent<ParticleSystem>();
            fx.rateOverTime = 40;
            fx.maxParticles = 100;
        }
        // Warm up: trails and effects reach their steady sizes, buffers their capacity.
        for (int i = 0; i < 120; ++i) Step();
    }

    void Step() {
        const float t = static_cast<float>(Time::frameCount()) * 0.05f;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition({std::sin(t + static_cast<float>(i)) * 4, 0, std::cos(t * 0.7f + static_cast<float>(i)) * 4});
        app.StepFrames(1);
    }
};

void BM_BuildAndSubmitFrame(benchmark::State& state) {
    ArenaScene arena;
    arena.graphics.SetBatching(state.range(0) != 0);
    for (auto _ : state) arena.graphics.RenderFrameNow();
    state.counters["drawCalls"] = arena.graphics.lastFrame().drawCalls;
    state.counters["stateChanges"] = arena.graphics.lastFrame().stateChanges;
    state.counters["triangles"] = static_cast<double>(arena.graphics.lastFrame().triangles);
}
BENCHMARK(BM_BuildAndSubmitFrame)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole steady frame (scene walks, trails, particles, render), and what it allocates.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    ArenaScene arena;
    arena.graphics.SetBatching(state.range(0) != 0);
    long long frames = 0, allocs = 0;
    for (auto _ : state) {
        allocs += bench::CountAllocations([&] { arena.Step(); });
        ++frames;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["drawCalls"] = arena.graphics.lastFrame().drawCalls;
}
BENCHMARK(BM_SteadyFrameAllocations)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
