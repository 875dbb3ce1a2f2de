#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Entry.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/SlabCollision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reparenting.h"
#include "engine/scene/Scene.h"

namespace engine {

using detail::Entry;
using detail::Part;
using detail::ToBt;
using detail::ToQuat;
using detail::ToVec3;

namespace {

std::unique_ptr<PhysicsWorld> current;
std::uint64_t serialCounter = 0;

// A pair touches while a contact point lies this near: Bullet's solver already acts on points this
// far apart, so the enter comes with the step that took the blow, carrying the velocities before it.
constexpr float kTouchDistance = 0.02f;
// Rays are cut to this length; Bullet's ray test needs a finite end point.
constexpr float kMaxRayLength = 1e5f;
constexpr float kMinMass = 1e-4f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Where parked objects wait, far below anything a game places.
constexpr float kParkingDepth = -1e5f;
// The broadphase's reach and room; an object beyond the reach still collides, at the edge's cost.
constexpr float kWorldExtent = 2e5f;
constexpr unsigned kMaxObjects = 8192;

// Room made up front for the busiest stretch of a match (ten contestants, their balls and parts,
// the field's slabs), so a ball made or a contestant joining mid-match allocates nothing of ours
// and the solver's scratch does not grow to each new peak. Past it, everything still grows.
constexpr std::size_t kSpareEntries = 256;
constexpr std::size_t kPartsPerSpareEntry = 2;
constexpr std::size_t kSpareBodies = 32;
constexpr std::size_t kEntriesReserved = 256;
constexpr int kSolverBodiesReserved = 128;
constexpr int kSolverContactsReserved = 512;

// The solver with its scratch arrays reserved; reserving only moves when they allocate, the order
// of work (and so every match) is the same.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
public:
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(kSolverBodiesReserved);
        m_tmpSolverContactConstraintPool.reserve(kSolverContactsReserved);
        m_tmpSolverContactFrictionConstraintPool.reserve(kSolverContactsReserved * 2);
        m_orderTmpConstraintPool.reserve(kSolverContactsReserved);
        m_orderFrictionConstraintPool.reserve(kSolverContactsReserved * 2);
    }
};

// Bullet's world with two passes cut to what they do for our bodies, with the same results.
class DiscreteWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet damps every body by (1 - damping)^dt, two powers of 1 for ours: their damping is zero
    // (drag is the record's own) and none uses Bullet's additional damping. A body with damping
    // set still gets it.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            if (body.isStaticOrKinematicObject()) continue;
            if (body.getLinearDamping() != 0 || body.getAngularDamping() != 0) body.applyDamping(timeStep);
            body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
        }
    }

    // Before the collision pass Bullet predicts every moving body's step, to add swept contacts
    // for bodies with a continuous-collision threshold. None of ours has one, so the pass only
    // resets the hit fractions as Bullet's would; a body with a threshold still gets Bullet's own.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
    }
};

template <class T>
T* Find(ObjectId id) {
    return static_cast<T*>(Object::Find(id));
}

ObjectId RootOf(const Component& c) { return c.transform().root().gameObject().id(); }

// Colliders that never touch each other are those of one contestant, ball or prop: everything under
// its outermost body. Objects that merely share a parent (opponents under the match's object) do.
ObjectId OwnerOf(const Component& c) {
    ObjectId owner = c.gameObject().id();
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Rigidbody>()) owner = t->gameObject().id();
    return owner;
}

// Decides which Bullet objects may touch: never two of one owner (see OwnerOf), never layers the matrix
// keeps apart, never two unmoving ones, never a trigger that leaves static solids alone with one,
// and solid pairs only when one of them is dynamic.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry& a = Entry::Of(*static_cast<btCollisionObject*>(p0->m_clientObject));
        const Entry& b = Entry::Of(*static_cast<btCollisionObject*>(p1->m_clientObject));
        if (&a == &b || a.owner == b.owner || !a.detect || !b.detect || a.parked || b.parked) return false;
        if (Layers::GetIgnoreLayerCollision(a.layer, b.layer)) return false;
        if (!a.moving() && !b.moving()) return false;
        if ((a.ignoresStaticSolids() && b.staticSolid()) || (b.ignoresStaticSolids() && a.staticSolid())) return false;
        return a.trigger() || b.trigger() || a.dynamic() || b.dynamic();
    }
};

// Friction and bounciness combine by averaging, per collider even inside a compound body.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const Part& a = Entry::Of(*w0->getCollisionObject()).PartAt(index0);
    const Part& b = Entry::Of(*w1->getCollisionObject()).PartAt(index1);
    cp.m_combinedFriction = 0.5f * (a.friction + b.friction);
    cp.m_combinedRestitution = 0.5f * (a.bounciness + b.bounciness);
    return true;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    btVector3 from, to;
    const Part* part = nullptr;
    btVector3 normal;

    RayCallback(LayerMask m, QueryTriggers t, btVector3 rayFrom, btVector3 rayTo)
        : mask(m), triggers(t), from(rayFrom), to(rayTo) {}

    // The sweep and prune broadphase offers every object to a ray; only those whose bounds the ray
    // crosses go on to the exact (and much dearer) test.
    // The bounds come from the object itself: the broadphase leaves a new proxy's copy unset.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (Entry::Of(object).parked) return false;
        btVector3 min, max;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        btScalar fraction = m_closestHitFraction;
        btVector3 normalAtEntry;
        return btRayAabb(from, to, min, max, fraction, normalAtEntry);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const Entry& e = Entry::Of(*r.m_collisionObject);
        const Part& p = e.PartAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (p.trigger && triggers == QueryTriggers::Ignore) return m_closestHitFraction;
        // Layers and liveness are read now: a part moved to another layer this frame is seen at once.
        auto* c = Find<Collider>(p.collider);
        if (!c || c->destroying() || !c->isActiveAndEnabled() || !Layers::Contains(mask, c->gameObject().layer))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        part = &p;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Sweep and prune suits this world: a few dozen objects that move a little each step. Its
    // bounds hold the parking place; 32-bit edges keep it precise at the scale of a field.
    bt32BitAxisSweep3 broadphase{btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                                 btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxObjects, nullptr, true};
    unsigned insertedCount = 0;
    bool reportedFull = false;
    ReservedSolver solver;
    DiscreteWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    detail::SlabCollisionCreateFunc slabPairs;

    std::vector<std::unique_ptr<Entry>> entries;
    // Records of trees taken apart, emptied but with their part lists' room, for the next trees
    // built: pooled objects coming and going then cost no allocations of ours.
    std::vector<std::unique_ptr<Entry>> spareEntries;
    // Bullet bodies of records taken apart, out of the world; made again in their own storage.
    std::vector<std::unique_ptr<btRigidBody>> spareBodies;
    // Trees to rebuild at the next step: the root a change was seen under, and the component, whose
    // root may have changed since.
    struct Mark {
        ObjectId root;
        ObjectId component;
    };
    std::vector<Mark> marks;
    std::vector<ObjectId> dirtyRoots;
    // The records of the tree being rebuilt, matched against what it now has.
    std::vector<std::unique_ptr<Entry>> previous;
    std::vector<Collider*> colliderScratch;
    std::vector<Rigidbody*> bodyScratch;
    detail::ContactTracker contacts;
    Vec3 gravity = Physics::kDefaultGravity;
    std::uint64_t matrixVersion = Layers::matrixVersion();
    std::uint64_t reparentsSeen = ~std::uint64_t{0};
    std::uint64_t serial = ++serialCounter;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Balls and contestants on the field's slabs: the commonest pairs of a match.
        slabPairs.fallback = configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
        for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
            dispatcher.registerCollisionCreateFunc(round, CONVEX_HULL_SHAPE_PROXYTYPE, &slabPairs);
            dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, round, &slabPairs);
        }
        world.setGravity(ToBt(gravity));
        // Only moving objects get their bounds refreshed each step; a static one moved from the
        // scene refreshes its own (PushLoose).
        world.setForceUpdateAllAabbs(false);
        gContactAddedCallback = CombineMaterials;
        entries.reserve(kEntriesReserved);
        spareBodies.reserve(kEntriesReserved);
        // Shapeless until made anew for a record (a body reads its shape only once it is in use).
        const btRigidBody::btRigidBodyConstructionInfo blank(0, nullptr, nullptr);
        for (std::size_t i = 0; i < kSpareBodies; ++i) spareBodies.push_back(std::make_unique<btRigidBody>(blank));
        previous.reserve(kEntriesReserved);
        spareEntries.reserve(kEntriesReserved);
        for (std::size_t i = 0; i < kSpareEntries; ++i) {
            auto spare = std::make_unique<Entry>();
            spare->parts.reserve(kPartsPerSpareEntry);
            spareEntries.push_back(std::move(spare));
        }
    }
    ~Impl() {
        for (auto& e : entries) Remove(*e);
        if (gContactAddedCallback == CombineMaterials) gContactAddedCallback = nullptr;
    }

    void Insert(Entry& e) {
        // The broadphase has a fixed room (one slot is its own); past it, Bullet would overwrite its handles.
        if (insertedCount + 1 >= kMaxObjects) {
            if (!reportedFull) Log::Error("physics: more than " + std::to_string(kMaxObjects - 2) + " objects; the rest do not collide");
            reportedFull = true;
            return;
        }
        ++insertedCount;
        if (btRigidBody* body = e.rigidBody())
            world.addRigidBody(body);
        else
            world.addCollisionObject(e.object.get());
    }
    void Remove(Entry& e) {
        if (!e.object->getBroadphaseHandle()) return;
        --insertedCount;
        if (btRigidBody* body = e.rigidBody())
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(e.object.get());
    }

    void RebuildMarkedTrees();
    void Recycle(std::unique_ptr<Entry> e);
    // A record of the tree or a parked one that already is what `e` describes, or nullptr.
    std::unique_ptr<Entry> TakeMatching(const Entry& e);
    void Park(Entry& e);
    void SetActivation(Entry& e);
    void BuildTree(GameObject& root);
    Entry& NewEntry(Entry::Kind kind, ObjectId root, const Component& component, const Rigidbody* body);
    bool AddPart(Entry& e, const Collider& c);
    void Finish(Entry& e);

    void Push(Entry& e, bool first);
    void PushBody(Entry& e, Rigidbody& rb, bool first);
    void PushLoose(Entry& e, const Collider& c, bool first);
    bool SyncParts(Entry& e, const Transform& placer);
    void UpdateMass(Entry& e, float mass);
    void Refilter(Entry& e, int layer, bool detect, bool kinematic);
    void Pull(Entry& e);
};

// ---- Building records from the scene ----

void PhysicsWorld::Impl::RebuildMarkedTrees() {
    // A record whose object moved to another tree makes both trees stale; only a re-parenting moves one.
    if (reparentsSeen != ReparentCount()) {
        reparentsSeen = ReparentCount();
        for (auto& e : entries) {
            if (e->parked) continue;
            auto* c = Find<Component>(e->component);
            if (c && RootOf(*c) != e->root) marks.push_back({e->root, e->component});
        }
    }
    if (marks.empty()) return;
    dirtyRoots.clear();
    for (const Mark& m : marks) {
        dirtyRoots.push_back(m.root);
        if (auto* c = Find<Component>(m.component)) dirtyRoots.push_back(RootOf(*c));
    }
    marks.clear();
    std::sort(dirtyRoots.begin(), dirtyRoots.end(),
              [](ObjectId a, ObjectId b) { return a.CreatedBefore(b); });
    dirtyRoots.erase(std::unique(dirtyRoots.begin(), dirtyRoots.end()), dirtyRoots.end());
    for (ObjectId root : dirtyRoots) {
        previous.clear();
        for (auto& e : entries)
            if (e && !e->parked && e->root == root) previous.push_back(std::move(e));
        std::erase(entries, nullptr);
        auto* g = Find<GameObject>(root);
        // An object that has become a child is built with the tree it joined, which is marked too;
        // building it here as well would put its bodies into Bullet twice, and again every step.
        if (g && !g->destroying() && !g->transform().parent()) BuildTree(*g);
        // What the tree no longer uses: switched off while its component is merely inactive (it
        // will most likely come back as it was), else taken apart.
        for (auto& e : previous) {
            if (!e) continue;
            auto* c = Find<Component>(e->component);
            if (c && !c->destroying() && !c->isActiveAndEnabled() && e->placed) {
                Park(*e);
                entries.push_back(std::move(e));
            } else {
                Remove(*e);
                Recycle(std::move(e));
            }
        }
    }
    std::erase(entries, nullptr);
}

std::unique_ptr<Entry> PhysicsWorld::Impl::TakeMatching(const Entry& e) {
    const auto same = [&e](const std::unique_ptr<Entry>& old) {
        if (!old || old->component != e.component || old->kind != e.kind || old->owner != e.owner ||
            old->anchor != e.anchor || old->body != e.body || old->parts.size() != e.parts.size())
            return false;
        for (std::size_t i = 0; i < e.parts.size(); ++i) {
            const Part& a = old->parts[i];
            const Part& b = e.parts[i];
            if (a.collider != b.collider || a.object != b.object || a.kind != b.kind || a.capsuleAxis != b.capsuleAxis ||
                a.trigger != b.trigger || a.triggersOnStatic != b.triggersOnStatic || a.shape == nullptr)
                return false;
        }
        return true;
    };
    if (auto it = std::find_if(previous.begin(), previous.end(), same); it != previous.end()) return std::move(*it);
    for (auto& old : entries)
        if (old && old->parked && same(old)) {
            // The hole it leaves is closed once every tree is built (indices into entries hold till then).
            std::unique_ptr<Entry> taken = std::move(old);
            taken->parked = false;
            taken->repush = true;
            SetActivation(*taken);
            return taken;
        }
    return nullptr;
}

void PhysicsWorld::Impl::Park(Entry& e) {
    e.parked = true;
    if (btBroadphaseProxy* proxy = e.object->getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    if (btRigidBody* body = e.rigidBody()) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    e.object->forceActivationState(DISABLE_SIMULATION);
    // Out of everyone's way, so the broadphase does not keep finding (and refusing) its pairs; it
    // is placed afresh when it comes back.
    btTransform away = e.object->getWorldTransform();
    away.setOrigin(btVector3(0, kParkingDepth, 0));
    e.object->setWorldTransform(away);
    e.object->setInterpolationWorldTransform(away);
    if (e.object->getBroadphaseHandle()) world.updateSingleAabb(e.object.get());
}

void PhysicsWorld::Impl::SetActivation(Entry& e) {
    if (e.shapelessKinematic())
        // Nothing to meet and nothing for Bullet to move (its pose and moves are the record's own):
        // asleep, Bullet neither refreshes its bounds nor derives its velocity each step.
        e.object->forceActivationState(ISLAND_SLEEPING);
    else if (e.kind == Entry::Kind::Body)
        e.object->forceActivationState(e.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    else
        e.object->forceActivationState(e.moving() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::Recycle(std::unique_ptr<Entry> e) {
    // The Bullet object goes before the shapes it points at, as in the record's own destructor; a
    // body is kept (it is out of the world and never reads its shape again until made anew).
    if (btRigidBody* body = e->rigidBody()) {
        e->object.release();
        spareBodies.emplace_back(body);
    }
    e->object.reset();
    e->compound.reset();
    e->parts.clear();
    spareEntries.push_back(std::move(e));
}

void PhysicsWorld::Impl::BuildTree(GameObject& root) {
    const ObjectId rootId = root.id();
    const std::size_t firstNew = entries.size();
    bodyScratch.clear();
    root.GetComponentsInChildren(bodyScratch);
    for (Rigidbody* rb : bodyScratch)
        if (rb->isActiveAndEnabled()) NewEntry(Entry::Kind::Body, rootId, *rb, rb);

    colliderScratch.clear();
    root.GetComponentsInChildren(colliderScratch);
    for (Collider* c : colliderScratch) {
        if (!c->isActiveAndEnabled()) continue;
        Rigidbody* rb = c->attachedRigidbody();
        if (rb && !c->isTrigger) {
            auto it = std::find_if(entries.begin() + static_cast<long>(firstNew), entries.end(),
                                   [&](const auto& e) { return e->component == rb->id(); });
            if (it != entries.end()) AddPart(**it, *c);
            continue;
        }
        Entry& e = NewEntry(Entry::Kind::Loose, rootId, *c, rb);
        if (!AddPart(e, *c)) {
            Recycle(std::move(entries.back()));
            entries.pop_back();
        }
    }
    for (std::size_t i = firstNew; i < entries.size(); ++i) {
        // A record that already is what the tree now has keeps its Bullet object, shapes and state.
        if (std::unique_ptr<Entry> kept = TakeMatching(*entries[i])) {
            kept->root = rootId;
            Recycle(std::exchange(entries[i], std::move(kept)));
        } else {
            Finish(*entries[i]);
        }
    }
}

Entry& PhysicsWorld::Impl::NewEntry(Entry::Kind kind, ObjectId root, const Component& component, const Rigidbody* body) {
    std::unique_ptr<Entry> e;
    if (spareEntries.empty()) {
        e = std::make_unique<Entry>();
    } else {
        e = std::move(spareEntries.back());
        spareEntries.pop_back();
        std::vector<Part> parts = std::move(e->parts);
        *e = Entry{};
        e->parts = std::move(parts);
    }
    e->kind = kind;
    e->root = root;
    e->owner = OwnerOf(component);
    e->component = component.id();
    e->anchor = component.gameObject().id();
    if (body) {
        e->body = body->id();
        e->bodyObject = body->gameObject().id();
    }
    entries.push_back(std::move(e));
    return *entries.back();
}

bool PhysicsWorld::Impl::AddPart(Entry& e, const Collider& c) {
    if (!detail::CanShape(c)) return false;
    Part part;
    part.collider = c.id();
    part.object = c.gameObject().id();
    part.kind = c.kind();
    part.capsuleAxis = detail::CapsuleAxisOf(c);
    part.trigger = c.isTrigger;
    part.triggersOnStatic = c.triggersOnStatic;
    e.parts.push_back(std::move(part));
    return true;
}

void PhysicsWorld::Impl::Finish(Entry& e) {
    for (Part& p : e.parts) {
        p.shape = detail::CreateShape(*Find<Collider>(p.collider));
        p.shape->setUserIndex(static_cast<int>(p.collider.index));
        p.shape->setUserIndex2(static_cast<int>(p.collider.generation));
    }
    btCollisionShape* shape = nullptr;
    if (e.kind == Entry::Kind::Body) {
        // One collider is used as it is, the Bullet body placed where the shape sits (off the body's
        // object by the part's offset), so Bullet's special cases (sphere against sphere, ...) apply
        // and no compound costs its per-pair bookkeeping; several become a compound.
        if (e.parts.size() == 1) {
            shape = e.parts[0].shape.get();
        } else {
            // Without the child tree a ray test against the compound allocates nothing.
            e.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.parts.size()));
            for (Part& p : e.parts) e.compound->addChildShape(btTransform::getIdentity(), p.shape.get());
            shape = e.compound.get();
        }
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        std::unique_ptr<btRigidBody> body;
        if (spareBodies.empty()) {
            body = std::make_unique<btRigidBody>(info);
        } else {
            // Made anew in place: exactly the state a fresh body starts in, without the allocation.
            body = std::move(spareBodies.back());
            spareBodies.pop_back();
            body->~btRigidBody();
            new (body.get()) btRigidBody(info);
        }
        body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        e.object = std::move(body);
    } else {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.parts[0].shape.get());
    }
    e.object->setUserPointer(&e);
    e.object->setUserIndex(static_cast<int>(e.component.index));
    e.object->setUserIndex2(static_cast<int>(e.component.generation));
    e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

// ---- Scene to Bullet ----

namespace {
// The Bullet body's pose for its object's pose: a body with one shape sits where that shape does.
btTransform BodyPose(const Entry& e, Vec3 position, Quat rotation) {
    if (e.compound || e.parts.empty()) return ToBt(position, rotation);
    const Part& p = e.parts[0];
    return ToBt(position + rotation * p.offset, rotation * p.offsetRotation);
}
}  // namespace

void PhysicsWorld::Impl::Push(Entry& e, bool first) {
    if (e.kind == Entry::Kind::Body) {
        if (auto* rb = Find<Rigidbody>(e.component)) PushBody(e, *rb, first);
    } else if (auto* c = Find<Collider>(e.component)) {
        PushLoose(e, *c, first);
    }
}

// Sizes every part from its collider and object scale, and places compound children relative to
// `placer`; true when anything changed.
bool PhysicsWorld::Impl::SyncParts(Entry& e, const Transform& placer) {
    bool changed = false;
    for (std::size_t i = 0; i < e.parts.size(); ++i) {
        Part& p = e.parts[i];
        auto* c = Find<Collider>(p.collider);
        if (!c) continue;
        if (c->isTrigger != p.trigger || detail::CapsuleAxisOf(*c) != p.capsuleAxis) marks.push_back({e.root, p.collider});
        p.friction = c->friction;
        p.bounciness = c->bounciness;
        const Transform& t = c->transform();
        const Vec3 scale = t.lossyScale();
        const Vec3 dims = detail::ScaledDims(*c, scale);
        Vec3 offset = c->center * scale;
        Quat offsetRotation = IdentityQuat();
        if (&t != &placer) {
            const Quat inverse = glm::inverse(placer.rotation());
            offset = inverse * (t.position() + t.rotation() * offset - placer.position());
            offsetRotation = inverse * t.rotation();
        }
        if (dims != p.dims) {
            detail::ApplyDims(*p.shape, p.kind, p.capsuleAxis, dims);
            p.dims = dims;
            changed = true;
        }
        if (offset != p.offset || offsetRotation != p.offsetRotation) {
            p.offset = offset;
            p.offsetRotation = offsetRotation;
            if (e.compound) e.compound->updateChildTransform(static_cast<int>(i), ToBt(offset, offsetRotation), false);
            else if (e.kind == Entry::Kind::Body) e.reposition = true;  // the body itself moves with its shape
            changed = true;
        }
    }
    if (changed && e.compound) e.compound->recalculateLocalAabb();
    return changed;
}

void PhysicsWorld::Impl::UpdateMass(Entry& e, float mass) {
    btRigidBody& body = *e.rigidBody();
    e.mass = mass;
    if (e.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = body.getCollisionShape();
        // A compound's own inertia is that of its bounding box; a lone shape's is exact.
        shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::Refilter(Entry& e, int layer, bool detect, bool kinematic) {
    if (e.object->getBroadphaseHandle() && layer == e.layer && detect == e.detect && kinematic == e.kinematic) return;
    const bool inserted = e.object->getBroadphaseHandle() != nullptr;
    // Out of the world while the flags change, so the broadphase pairs are filtered afresh.
    if (inserted) Remove(e);
    e.layer = layer;
    e.detect = detect;
    e.kinematic = kinematic;
    int flags = e.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (e.kind == Entry::Kind::Body) {
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        e.object->setCollisionFlags(flags);
        UpdateMass(e, e.mass < 0 ? 1.0f : e.mass);
    } else {
        flags |= e.moving() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
    }
    SetActivation(e);
    if (inserted) Insert(e);
}

void PhysicsWorld::Impl::PushBody(Entry& e, Rigidbody& rb, bool first) {
    btRigidBody& body = *e.rigidBody();
    const Transform& t = rb.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    const float dt = Time::fixedDeltaTime();

    // With no solid collider the body has nothing to touch with.
    Refilter(e, rb.gameObject().layer, rb.detectCollisions && !e.parts.empty(), rb.isKinematic);
    const bool shapeChanged = SyncParts(e, t);
    const float mass = std::max(rb.mass, kMinMass);
    if (shapeChanged || mass != e.mass) UpdateMass(e, mass);

    if (rb.useGravity != e.useGravity || rb.gravityScale != e.gravityScale || first) {
        e.useGravity = rb.useGravity;
        e.gravityScale = rb.gravityScale;
        // Every body carries its own gravity (scaled, or none), so the world never overwrites it.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity ? ToBt(gravity * rb.gravityScale) : btVector3(0, 0, 0));
    }
    if (rb.constraints != e.constraints || first) {
        e.constraints = rb.constraints;
        auto factor = [&](RigidbodyConstraints a, RigidbodyConstraints b, RigidbodyConstraints c) {
            return btVector3(HasFlag(rb.constraints, a) ? 0.0f : 1.0f, HasFlag(rb.constraints, b) ? 0.0f : 1.0f,
                             HasFlag(rb.constraints, c) ? 0.0f : 1.0f);
        };
        body.setLinearFactor(factor(RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                    RigidbodyConstraints::FreezePositionZ));
        body.setAngularFactor(factor(RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                     RigidbodyConstraints::FreezeRotationZ));
    }

    // A pose set on the transform from outside is a teleport; a pending move is a move.
    const bool teleported = first || position != e.position || rotation != e.rotation || e.reposition;
    e.reposition = false;
    const Vec3 target = rb.pendingPosition_.value_or(position);
    const Quat targetRotation = rb.pendingRotation_.value_or(rotation);
    e.movedKinematically = rb.pendingPosition_ || rb.pendingRotation_;
    e.moveTarget = target;
    e.moveTargetRotation = targetRotation;
    if (teleported) body.setCenterOfMassTransform(BodyPose(e, position, rotation));
    if (e.movedKinematically) {
        if (e.kinematic)
            body.setWorldTransform(BodyPose(e, target, targetRotation));  // Bullet derives the velocity of the move
        else
            body.setCenterOfMassTransform(BodyPose(e, target, targetRotation));
    }

    if (e.kinematic) {
        e.preStepVelocity = (target - position) / dt;
        // A body made dynamic again starts from rest, not from the speed it had before.
        rb.velocity_ = rb.angularVelocity_ = vec3::zero;
    } else {
        const btVector3 linearFactor = body.getLinearFactor();
        const btVector3 angularFactor = body.getAngularFactor();
        Vec3 v = (rb.velocity_ + rb.pendingVelocityChange_) * ToVec3(linearFactor);
        Vec3 w = rb.angularVelocity_ + rb.pendingAngularVelocityChange_ +
                 ToVec3(body.getInvInertiaTensorWorld() * ToBt(rb.pendingAngularImpulse_));
        w *= ToVec3(angularFactor);
        v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
        w *= 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        rb.velocity_ = v;
        rb.angularVelocity_ = w;
        e.preStepVelocity = v;
    }
    if (rb.sleepRequested_) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        if (!e.kinematic) body.setActivationState(ISLAND_SLEEPING);
    } else if ((rb.wakeRequested_ || teleported || shapeChanged) && !e.shapelessKinematic()) {
        body.activate(true);
    }
    rb.pendingVelocityChange_ = rb.pendingAngularVelocityChange_ = rb.pendingAngularImpulse_ = vec3::zero;
    rb.pendingPosition_.reset();
    rb.pendingRotation_.reset();
    rb.sleepRequested_ = rb.wakeRequested_ = false;
    e.position = position;
    e.rotation = rotation;
}

namespace {
// Grows with every change to the transform or an ancestor, as long as no transform is re-parented.
std::uint64_t ChainChanges(const Transform& t) {
    std::uint64_t n = 0;
    for (const Transform* p = &t; p; p = p->parent()) n += p->changeCount();
    return n;
}

// A static record whose collider, layer and pose are as they were at its last sync, which would
// change nothing now.
bool StillAsSynced(const Entry& e, const Collider& c) {
    const Part& p = e.parts[0];
    return e.reparentsSeen == ReparentCount() && e.object->getBroadphaseHandle() && e.detect &&
           c.gameObject().layer == e.layer && c.isTrigger == p.trigger && detail::CapsuleAxisOf(c) == p.capsuleAxis &&
           c.friction == p.friction && c.bounciness == p.bounciness && c.center == p.center &&
           detail::SizeFields(c) == p.sizeFields && e.chainChanges == ChainChanges(c.transform());
}
}  // namespace

void PhysicsWorld::Impl::PushLoose(Entry& e, const Collider& c, bool first) {
    if (!first && !e.moving() && StillAsSynced(e, c)) return;
    bool detect = true;
    if (e.moving()) {
        auto* rb = Find<Rigidbody>(e.body);
        detect = rb && rb->detectCollisions;
    }
    Refilter(e, c.gameObject().layer, detect, false);
    const Transform& t = c.transform();
    const bool resized = SyncParts(e, t);
    const Vec3 position = t.position() + t.rotation() * e.parts[0].offset;
    const Quat rotation = t.rotation();
    const bool moved = first || position != e.position || rotation != e.rotation;
    if (moved) {
        const btTransform pose = ToBt(position, rotation);
        e.object->setWorldTransform(pose);
        e.object->setInterpolationWorldTransform(pose);
        e.position = position;
        e.rotation = rotation;
    }
    // Bullet refreshes the bounds of what moves with a body itself.
    if ((moved || resized) && !e.moving() && e.object->getBroadphaseHandle()) world.updateSingleAabb(e.object.get());
    e.preStepVelocity = vec3::zero;
    if (!e.moving()) {
        Part& p = e.parts[0];
        p.center = c.center;
        p.sizeFields = detail::SizeFields(c);
        e.chainChanges = ChainChanges(t);
        e.reparentsSeen = ReparentCount();
    }
}

// ---- Bullet to scene ----

void PhysicsWorld::Impl::Pull(Entry& e) {
    auto* rb = Find<Rigidbody>(e.component);
    if (!rb) return;
    Transform& t = rb->transform();
    btRigidBody& body = *e.rigidBody();
    if (e.kinematic) {
        if (!e.movedKinematically) return;
        t.SetPosition(e.moveTarget);
        t.SetRotation(e.moveTargetRotation);
    } else {
        rb->velocity_ = ToVec3(body.getLinearVelocity());
        rb->angularVelocity_ = ToVec3(body.getAngularVelocity());
        rb->sleeping_ = body.getActivationState() == ISLAND_SLEEPING;
        const btTransform& pose = body.getWorldTransform();
        Vec3 position = ToVec3(pose.getOrigin());
        Quat rotation = ToQuat(pose.getRotation());
        if (!e.compound && !e.parts.empty()) {
            // Back from where the shape sits to the body's own object.
            const Part& p = e.parts[0];
            if (p.offsetRotation != IdentityQuat()) rotation = rotation * glm::inverse(p.offsetRotation);
            position -= rotation * p.offset;
        }
        if (position != e.position) t.SetPosition(position);
        if (rotation != e.rotation) t.SetRotation(rotation);
    }
    // Kept as the transform reads them back, so only a change from outside differs next step.
    e.position = t.position();
    e.rotation = t.rotation();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_((detail::UseBulletMemoryPools(), std::make_unique<Impl>())) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::AttachTo(App& app, Scene& scene) {
    current.reset();
    current.reset(new PhysicsWorld());
    PhysicsWorld& world = *current;
    const std::uint64_t serial = world.impl_->serial;
    // The hooks outlive a world that is replaced; they only ever step the one they were made for.
    app.AddHook(Phase::PhysicsStep, [serial] {
        if (current && current->impl_->serial == serial) current->Step();
    });
    app.AddHook(Phase::PhysicsEvents, [serial] {
        if (current && current->impl_->serial == serial) current->DispatchEvents();
    });
    std::vector<Component*> existing;
    scene.FindObjectsOfType<Component>(existing);
    for (Component* c : existing)
        if (dynamic_cast<Rigidbody*>(c) || dynamic_cast<Collider*>(c)) world.TreeChanged(*c);
    return world;
}

bool PhysicsWorld::HasCurrent() { return current != nullptr; }

PhysicsWorld& PhysicsWorld::Current() { return *current; }

void PhysicsWorld::Shutdown() { current.reset(); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet skips sleeping bodies; every body that uses gravity gets it.
    for (auto& e : impl_->entries)
        if (btRigidBody* body = e->rigidBody(); body && e->useGravity && !e->parked) {
            body->setGravity(ToBt(gravity * e->gravityScale));
            body->activate(true);
        }
}

int PhysicsWorld::solverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }

void PhysicsWorld::SetSolverIterations(int iterations) { impl_->world.getSolverInfo().m_numIterations = std::max(iterations, 1); }

void PhysicsWorld::TreeChanged(const Component& component) { impl_->marks.push_back({RootOf(component), component.id()}); }

void PhysicsWorld::Step() {
    Impl& w = *impl_;
    if (Layers::matrixVersion() != w.matrixVersion) {
        w.matrixVersion = Layers::matrixVersion();
        for (auto& e : w.entries) {
            if (!e->placed) continue;
            w.Remove(*e);
            w.Insert(*e);
        }
    }
    w.RebuildMarkedTrees();
    bool released = false;
    for (auto& e : w.entries) {
        if (e->parked) {
            // Destroyed while switched off: nothing marks that, so it is noticed here.
            if (!Find<Component>(e->component)) {
                w.Remove(*e);
                w.Recycle(std::move(e));
                released = true;
            }
            continue;
        }
        // New records are sized and placed before Bullet first sees them.
        w.Push(*e, !e->placed || e->repush);
        e->repush = false;
        if (!e->placed) {
            w.Insert(*e);
            e->placed = true;
        }
    }
    if (released) std::erase(w.entries, nullptr);
    w.world.stepSimulation(Time::fixedDeltaTime(), 0);
    for (auto& e : w.entries)
        if (e->kind == Entry::Kind::Body && !e->parked) w.Pull(*e);
}

void PhysicsWorld::DispatchEvents() {
    impl_->contacts.Gather(impl_->dispatcher, kTouchDistance);
    impl_->contacts.Dispatch();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                                QueryTriggers triggers) const {
    const Vec3 dir = Normalized(direction);
    if (dir == vec3::zero || !(maxDistance >= 0)) return std::nullopt;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback callback(layerMask, triggers, from, to);
    impl_->world.rayTest(from, to, callback);
    if (!callback.part) return std::nullopt;
    auto* collider = Find<Collider>(callback.part->collider);
    RaycastHit hit;
    hit.distance = callback.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = Normalized(ToVec3(callback.normal));
    hit.collider = collider;
    hit.gameObject = &collider->gameObject();
    hit.rigidbody = collider->attachedRigidbody();
    return hit;
}

std::size_t PhysicsWorld::collisionObjectCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->entries.begin(), impl_->entries.end(), [](const auto& e) { return !e->parked; }));
}

std::size_t PhysicsWorld::parkedObjectCount() const { return impl_->entries.size() - collisionObjectCount(); }

std::size_t PhysicsWorld::touchingPairCount() const { return impl_->contacts.touchingCount(); }

}  // namespace engine
