// Engine core costs: publishing to subscribers, and one frame of an app whose scene does nothing.
// Reports heap allocations per steady-state frame (expected: 0).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/App.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Timers.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

using namespace engine;

static void BM_PublishToTenSubscribers(benchmark::State& state) {
    Subject<int> subject;
    // Declared after the subject, so the subscriptions are released while it still exists.
    SubscriptionBag subs;
    int sum = 0;
    for (int i = 0; i < 10; ++i) subs.Add(subject.Subscribe([&sum](int v) { sum += v; }));
    long long allocs = 0;
    for (auto _ : state) {
        allocs += bench::CountAllocations([&] { subject.OnNext(1); });
        // Makes the sum observable, so the subscribers' additions can't be optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/publish"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PublishToTenSubscribers);

namespace {
// Both overrides do next to nothing, so the frame's cost is that of reaching them.
class Idle : public Component {
public:
    float acc = 0;
    void Update() override { acc += 1; }
    void FixedUpdate() override { acc += 1; }
};

// Never finishes: it keeps one sequence waiting, which at 60 frames per second wakes about every
// 30 frames.
Sequence Forever() {
    for (;;) co_await wait::seconds(0.5);
}
}  // namespace

static void BM_EmptyFrame(benchmark::State& state) {
    App app;
    Scene scene;
    scene.AttachTo(app);
    Timers::AttachTo(app);
    Sequences::AttachTo(app);
    Tweens::AttachTo(app);
    for (int i = 0; i < 100; ++i) scene.CreateGameObject("idle").AddComponent<Idle>();
    Sequences::Start(Forever());
    app.StepFrames(120);  // warm-up: starts run, vectors reach their sizes
    long long allocs = 0;
    // The step is a fixed 1/60 s whatever the real time taken, so 60 iterations always make one
    // game second.
    for (auto _ : state) allocs += bench::CountAllocations([&] { app.StepFrame(1.0 / 60.0); });
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // Forever can't end by itself, and the library may call this function several times, so it is
    // stopped before the app and scene go.
    Sequences::StopAll();
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK_MAIN();
