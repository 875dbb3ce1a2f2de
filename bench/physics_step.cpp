// Cost of one physics step of the engine world beside a bare Bullet world holding the same bodies:
// a gas of bouncing spheres in a closed box, without gravity so nothing comes to rest. Reports the
// time per step of each, their ratio (the engine's overhead) and the engine's heap allocations per
// step after warm-up (expected: 0).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BulletWorld.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Both worlds build their spheres from this radius, and the grid spacing and the box size derive
// from it.
constexpr float kRadius = 0.5f;
constexpr int kWarmUpSteps = 1000;

struct Spawn {
    Vec3 position;
    Vec3 velocity;
};

// The same bodies for both worlds: spheres on a jittered grid with fixed pseudo-random velocities.
struct Gas {
    // Distance from the centre of the box to the inner face of each wall.
    float halfSize;
    std::vector<Spawn> bodies;

    explicit Gas(int count) {
        int side = 1;
        while (side * side * side < count) ++side;
        // Centres 1.25 apart leave 0.25 between the surfaces of neighbouring spheres, so no pair
        // starts out overlapping.
        const float spacing = 2.5f * kRadius;
        // Half the grid plus a margin of 1: side 3 gives 1.875 + 1 = 2.875.
        halfSize = side * spacing * 0.5f + 1.0f;
        std::uint32_t seed = 12345;
        // Linear congruential generator that relies on unsigned wrap-around. The top 24 bits fit a
        // float exactly and are scaled to [-1, 1).
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < count; ++i) {
            // x runs fastest, then y, then z: with side 3, body 5 lands in cell (2, 1, 0).
            const Vec3 cell{float(i % side), float(i / side % side), float(i / (side * side))};
            // Half a cell is added to reach the cell's middle, then half the grid is taken off to
            // centre it on the origin: with side 3, cell 0 sits at 0.625 - 1.875 = -1.25. Each
            // velocity component lies within 3 of zero.
            bodies.push_back({(cell + 0.5f) * spacing - Vec3(side * spacing * 0.5f), Vec3(next(), next(), next()) * 3.0f});
        }
    }
    // The six walls as (centre, full size).
    std::vector<std::pair<Vec3, Vec3>> Walls() const {
        // Walls are centred half a thickness beyond the inner face, and their length includes both
        // neighbours' thickness, so the slabs overlap at the edges and leave no gap for a sphere
        // to escape.
        const float h = halfSize, t = 1.0f, len = 2 * h + 2 * t;
        return {{{h + t / 2, 0, 0}, {t, len, len}}, {{-h - t / 2, 0, 0}, {t, len, len}},
                {{0, h + t / 2, 0}, {len, t, len}}, {{0, -h - t / 2, 0}, {len, t, len}},
                {{0, 0, h + t / 2}, {len, len, t}}, {{0, 0, -h - t / 2}, {len, len, t}}};
    }
};

// Member order matters: app and scene must exist before the world reference is bound to them, and
// the destructor body shuts physics down while both are still alive.
struct EngineWorld {
    App app;
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::AttachTo(app, scene);

    explicit EngineWorld(const Gas& gas) {
        world.SetGravity(vec3::zero);
        for (auto [centre, size] : gas.Walls()) {
            GameObject& wall = scene.CreateGameObject("wall");
            wall.transform().SetPosition(centre);
            auto& box = wall.AddComponent<BoxCollider>();
            box.size = size;
            // No friction and full bounce, on walls and balls alike, keep the gas moving, so later
            // steps still have collisions to solve.
            box.friction = 0;
            box.bounciness = 1;
        }
        for (const Spawn& s : gas.bodies) {
            GameObject& ball = scene.CreateGameObject("ball");
            ball.transform().SetPosition(s.position);
            auto& sphere = ball.AddComponent<SphereCollider>();
            sphere.radius = kRadius;
            sphere.friction = 0;
            sphere.bounciness = 1;
            auto& body = ball.AddComponent<Rigidbody>();
            // Matches the bare world, whose bodies keep Bullet's default of no damping.
            body.angularDrag = 0;
            body.SetVelocity(s.velocity);
        }
    }
    ~EngineWorld() { PhysicsWorld::Shutdown(); }
    void Step() {
        world.Step();
        // Event dispatch is counted as part of the engine's cost; the bare world has no
        // counterpart to it.
        world.DispatchEvents();
    }
};

// Bullet keeps raw pointers to shapes and bodies, so this struct owns them. Bodies are declared
// after shapes and are therefore destroyed first.
struct BareWorld : bench::BulletWorld {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareWorld(const Gas& gas) {
        world.setGravity(btVector3(0, 0, 0));
        for (auto [centre, size] : gas.Walls()) {
            // btBoxShape takes half extents, while Walls() gives full sizes.
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
            Add(shapes.back().get(), 0, centre, vec3::zero);
        }
        // One sphere shape serves all the balls.
        shapes.push_back(std::make_unique<btSphereShape>(kRadius));
        for (const Spawn& s : gas.bodies) Add(shapes.back().get(), 1, s.position, s.velocity);
    }
    ~BareWorld() {
        // The world belongs to the base and outlives these members, so bodies must leave it before
        // they are freed.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Add(btCollisionShape* shape, float mass, Vec3 at, Vec3 velocity) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a body static in Bullet, and its inertia stays zero; this is how the walls
        // are made.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0;
        info.m_restitution = 1;
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setSleepingThresholds(0.1f, 0.1f);
        bodies.back()->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        world.addRigidBody(bodies.back().get());
    }
    // With zero substeps Bullet advances by exactly the given time in a single step, without
    // accumulating or interpolating.
    void Step() { world.stepSimulation(Time::fixedDeltaTime(), 0); }
};

template <class F>
double Seconds(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static void BM_PhysicsStep(benchmark::State& state) {
    const Gas gas(static_cast<int>(state.range(0)));
    EngineWorld engineWorld(gas);
    BareWorld bareWorld(gas);
    // Both worlds advance in lockstep, untimed, so that buffers can grow before anything is
    // counted.
    for (int i = 0; i < kWarmUpSteps; ++i) {
        engineWorld.Step();
        bareWorld.Step();
    }
    double engineSeconds = 0, bareSeconds = 0;
    long long allocations = 0, bareAllocations = 0;
    for (auto _ : state) {
        // The timer sits inside the allocation count, so the counting's own work stays out of the
        // measured seconds. The library's reported time covers both worlds together; the counters
        // separate them.
        allocations += bench::CountAllocations([&] { engineSeconds += Seconds([&] { engineWorld.Step(); }); });
        bareAllocations += bench::CountAllocations([&] { bareSeconds += Seconds([&] { bareWorld.Step(); }); });
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / steps * 1e6;
    state.counters["bullet_us"] = bareSeconds / steps * 1e6;
    state.counters["overhead_ratio"] = engineSeconds / bareSeconds;
    state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
    // Bullet's own pair and manifold stores still grow now and then as new pairs meet.
    state.counters["bullet_allocs/step"] = static_cast<double>(bareAllocations) / steps;
    // A snapshot after the last step, not an average.
    state.counters["touching"] = static_cast<double>(PhysicsWorld::Current().touchingPairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
