// The Bullet world of the real match scene against a lean setup of the same bodies in bare Bullet,
// stepped side by side from the same moment of full play (all ten contestants on the field). The
// lean replica has the engine's solver settings (sweep and prune over the same extent, the match's
// solver passes, spheres and capsules meeting the field's slabs by the same arithmetic), places
// each simple shape directly on its body (the capsule's offset moves the body, no compound), keeps
// triggers out of pairs with the static field by collision groups, and lets Bullet refresh only
// moving bounds; like the engine, one contestant's own parts never meet. Reports each world's time
// per step and their ratio (the engine's cost over the lean one), interleaved step by step so
// machine load hits both alike. Each world steps in a function of its own (StepEngineWorld,
// StepLeanWorld), so `scripts/instructions_in` counts their instructions apart.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/GameRun.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/SlabCollision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

// The engine's world against the lean one, per step (held in instructions; see the file's head).
constexpr double kTargetRatio = 1.5;

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
// Bullet's quaternion constructor takes w last.
btQuaternion Bt(engine::Quat q) { return {q.x, q.y, q.z, q.w}; }

// Separate bits, so that masks can be joined with |: kMoving | kTrigger is 6.
constexpr int kStatic = 1, kMoving = 2, kTrigger = 4;

// One contestant's (or ball's) own parts never meet: the outermost object with a body owns them.
int OwnerOf(const engine::Collider& c) {
    // Starts at the collider's own transform, which stays the owner if no Rigidbody is found. The
    // walk goes on to the root instead of stopping at the first body, so for a hand with a body
    // under a contestant with a body the contestant wins.
    const engine::Transform* owner = &c.transform();
    for (const engine::Transform* t = owner; t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Rigidbody>()) owner = t;
    return static_cast<int>(owner->gameObject().id().index);
}

// Setting a filter callback replaces Bullet's own group and mask test, so that test is repeated
// here in both directions before owners are compared. A trigger (group 4, mask 6) against the
// static field (group 1, mask 2) fails, as 4 & 2 is 0.
struct SameOwnerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return oa->getUserIndex() != ob->getUserIndex();
    }
};

struct LeanWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    bt32BitAxisSweep3 broadphase{btVector3(-2e5f, -2e5f, -2e5f), btVector3(2e5f, 2e5f, 2e5f), 8192, nullptr, true};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    engine::detail::SlabCollisionCreateFunc slabPairs;
    SameOwnerFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    int bodies = 0, statics = 0, triggers = 0;

    LeanWorld(engine::Scene& scene, int solverIterations) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        slabPairs.fallback = configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
        for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
            dispatcher.registerCollisionCreateFunc(round, CONVEX_HULL_SHAPE_PROXYTYPE, &slabPairs);
            dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, round, &slabPairs);
        }
        world.getSolverInfo().m_numIterations = solverIterations;
        world.setForceUpdateAllAabbs(false);
        world.setGravity(Bt(engine::Physics::gravity()));
        std::vector<engine::Collider*> colliders;
        scene.FindObjectsOfType(colliders);
        for (engine::Collider* c : colliders)
            if (c->isActiveAndEnabled()) Add(*c);
    }
    ~LeanWorld() {
        for (auto& o : objects) {
            if (auto* body = btRigidBody::upcast(o.get()))
                world.removeRigidBody(body);
            else
                world.removeCollisionObject(o.get());
        }
    }

    btCollisionShape* ShapeOf(const engine::Collider& c) {
        const Vec3 s = glm::abs(c.transform().lossyScale());
        switch (c.kind()) {
            case engine::Collider::Kind::Sphere:
                shapes.push_back(std::make_unique<btSphereShape>(static_cast<const engine::SphereCollider&>(c).radius * std::max({s.x, s.y, s.z})));
                break;
            case engine::Collider::Kind::Capsule: {
                const auto& capsule = static_cast<const engine::CapsuleCollider&>(c);
                const float radius = capsule.radius * std::max(s.x, s.z);
                shapes.push_back(std::make_unique<btCapsuleShape>(radius, std::max(capsule.height * s.y - 2 * radius, 0.0f)));
                break;
            }
            case engine::Collider::Kind::Box:
                shapes.push_back(std::make_unique<btBoxShape>(Bt(static_cast<const engine::BoxCollider&>(c).size * s * 0.5f)));
                break;
            case engine::Collider::Kind::Convex: {
                auto hull = std::make_unique<engine::detail::SlabHullShape>();
                for (Vec3 p : static_cast<const engine::ConvexCollider&>(c).points()) hull->addPoint(Bt(p * s), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->FindSlab();
                shapes.push_back(std::move(hull));
                break;
            }
        }
        return shapes.back().get();
    }

    void Add(const engine::Collider& c) {
        const engine::Transform& t = c.transform();
        // The centre offset is scaled, then rotated, then added to the position: centre (0, 1, 0)
        // at scale 2, unrotated at (3, 0, 0), puts the object at (3, 2, 0).
        btTransform pose(Bt(t.rotation()), Bt(t.position() + t.rotation() * (c.center * t.lossyScale())));
        btCollisionShape* shape = ShapeOf(c);
        const engine::Rigidbody* rb = c.attachedRigidbody();
        if (c.isTrigger || !rb) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape);
            object->setWorldTransform(pose);
            int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setCollisionFlags(flags);
            // The filter reads this index, so it is set before the object enters the world.
            object->setUserIndex(OwnerOf(c));
            const int group = c.isTrigger ? kTrigger : kStatic;
            // A trigger meets what moves; the static field meets only what moves.
            const int mask = c.isTrigger ? (kMoving | kTrigger) : kMoving;
            world.addCollisionObject(object.get(), group, mask);
            (c.isTrigger ? triggers : statics) += 1;
            objects.push_back(std::move(object));
            return;
        }
        // Bullet takes zero mass to mean immovable. That suits kinematic bodies, while the lower
        // limit of 1e-4 keeps a dynamic body with no mass from turning static.
        const float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // With a null motion state the starting pose comes from m_startWorldTransform, and nothing
        // is written back to the scene.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = c.friction;
        info.m_restitution = c.bounciness;
        auto body = std::make_unique<btRigidBody>(info);
        if (rb->isKinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must stay active, or its bounds would no longer be refreshed with
            // the forced update off.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (engine::HasFlag(rb->constraints, engine::RigidbodyConstraints::FreezeRotation)) body->setAngularFactor(0);
        body->setGravity(rb->useGravity ? Bt(engine::Physics::gravity() * rb->gravityScale) : btVector3(0, 0, 0));
        // Without this flag addRigidBody would overwrite the body's gravity with the world's,
        // losing gravityScale and a useGravity of false.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setLinearVelocity(Bt(rb->velocity()));
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setUserIndex(OwnerOf(c));
        world.addRigidBody(body.get(), kMoving, kStatic | kMoving | kTrigger);
        ++bodies;
        objects.push_back(std::move(body));
    }

    // With 0 substeps Bullet advances by the whole given time in a single step, without
    // accumulating or interpolating, so one call matches one engine step.
    void Step() { world.stepSimulation(engine::Time::fixedDeltaTime(), 0); }
};

// Out of line, so a profile sees each world's step on its own.
[[gnu::noinline]] void StepEngineWorld(engine::PhysicsWorld& world) {
    world.Step();
    world.DispatchEvents();
}
[[gnu::noinline]] void StepLeanWorld(LeanWorld& lean) { lean.Step(); }

void BM_ArenaWorldAgainstLeanBullet(benchmark::State& state) {
    bench::Game game(true);
    if (!game.PlayToTitle() || !game.ReachFullPlay()) return state.SkipWithError("play with every contestant never began");
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    LeanWorld lean(game.engine->scene(), world.solverIterations());
    double engineSeconds = 0, leanSeconds = 0;
    long long allocations = 0;
    for (int i = 0; i < 50; ++i) {
        world.Step();
        world.DispatchEvents();
        lean.Step();
    }
    for (auto _ : state) {
        allocations += bench::CountAllocations([&] { engineSeconds += bench::SecondsOf([&] { StepEngineWorld(world); }); });
        leanSeconds += bench::SecondsOf([&] { StepLeanWorld(lean); });
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / steps * 1e6;
    state.counters["lean_us"] = leanSeconds / steps * 1e6;
    state.counters["engine/lean"] = engineSeconds / leanSeconds;
    state.counters["vs_target"] = engineSeconds / leanSeconds / kTargetRatio;
    state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
    state.counters["objects"] = static_cast<double>(world.collisionObjectCount());
    state.counters["lean objects"] = static_cast<double>(lean.objects.size());
    state.counters["touching"] = static_cast<double>(world.touchingPairCount());
    state.counters["lean manifolds"] = static_cast<double>(lean.dispatcher.getNumManifolds());
    state.counters["lean pairs"] = static_cast<double>(lean.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}
BENCHMARK(BM_ArenaWorldAgainstLeanBullet)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
