// The physics world driven through the headless app: pushes, gravity, kinematic bodies, triggers,
// collisions, object trees, layers and ray casts, growing colliders, destruction mid-contact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

namespace {

// Writes down every physics callback its object receives.
class Recorder : public Component {
public:
    struct Hit {
        std::string what;
        std::string otherTag;
        Vec3 relativeVelocity{0.0f};
        std::vector<ContactPoint> contacts;
    };
    std::vector<Hit> hits;
    // Where hits go; point it elsewhere to read them after the object is gone.
    std::vector<Hit>* sink = &hits;

    void OnTriggerEnter(Component& other) override { Record("trigger-enter", other); }
    void OnTriggerExit(Component& other) override { Record("trigger-exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        sink->push_back({"collision-enter", c.gameObject.tag, c.relativeVelocity, {c.contacts.begin(), c.contacts.end()}});
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Hit& h : hits) n += h.what == what;
        return n;
    }

private:
    void Record(const char* what, Component& other) { sink->push_back({what, other.gameObject().tag, {}, {}}); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Layers::Reset();
        PhysicsWorld::AttachTo(app.app(), app.scene());
    }
    ~PhysicsTest() override { PhysicsWorld::Shutdown(); }

    Scene& scene() { return app.scene(); }
    // Frames as long as one physics step each, so every frame runs exactly one step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app.app().StepFrame(Time::fixedDeltaTime());
    }

    GameObject& Ground(float top = 0, std::string tag = "Ground") {
        GameObject& g = scene().CreateGameObject("ground");
        g.tag = std::move(tag);
        g.transform().SetPosition({0, top - 0.5f, 0});
        g.AddComponent<BoxCollider>().size = {40, 1, 40};
        return g;
    }
    GameObject& Ball(Vec3 at, float radius = 0.5f, float mass = 1, std::string tag = "SnowBall") {
        GameObject& g = scene().CreateGameObject("ball");
        g.tag = std::move(tag);
        g.transform().SetPosition(at);
        g.AddComponent<SphereCollider>().radius = radius;
        g.AddComponent<Rigidbody>().mass = mass;
        return g;
    }
    static Rigidbody& Body(GameObject& g) { return *g.GetComponent<Rigidbody>(); }

    testing_support::HeadlessApp app;
};

// ---- Pushes and gravity ----

struct PushCase {
    ForceMode mode;
    float mass;
    float expectedDeltaV;  // for a push of 10 along x
};

class PushTest : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, VelocityChangeOfOnePush) {
    const PushCase c = GetParam();
    GameObject& ball = Ball({0, 10, 0}, 0.5f, c.mass);
    Body(ball).useGravity = false;
    Steps(1);
    Body(ball).AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(Body(ball).velocity().x, c.expectedDeltaV, 1e-4f);
    EXPECT_NEAR(Body(ball).velocity().y, 0, 1e-6f);
    // The push lasts one step: the body keeps its speed afterwards.
    Steps(3);
    EXPECT_NEAR(Body(ball).velocity().x, c.expectedDeltaV, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, PushTest,
                         ::testing::Values(
                             // An acceleration push is a × fixed step whatever the mass.
                             PushCase{ForceMode::Acceleration, 1, 10 * 0.02f},
                             PushCase{ForceMode::Acceleration, 80, 10 * 0.02f},
                             PushCase{ForceMode::VelocityChange, 80, 10},
                             PushCase{ForceMode::Force, 2, 10 * 0.02f / 2},
                             PushCase{ForceMode::Impulse, 4, 10 / 4.0f}));

TEST_F(PhysicsTest, GravityOnlyForBodiesThatUseIt) {
    GameObject& falling = Ball({0, 10, 0});
    GameObject& floating = Ball({5, 10, 0});
    Body(floating).useGravity = false;
    GameObject& heavy = Ball({-5, 10, 0});
    Body(heavy).gravityScale = 3;
    Steps(50);
    EXPECT_NEAR(Body(heavy).velocity().y, -3 * 9.81f, 0.03f);
    // One second of free fall: about g / 2 (semi-implicit steps fall slightly further).
    EXPECT_NEAR(falling.transform().position().y, 10 - 9.81f / 2, 0.15f);
    EXPECT_NEAR(Body(falling).velocity().y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10);
    EXPECT_EQ(Body(floating).velocity(), vec3::zero);

    Physics::SetGravity({0, 0, 0});
    const float y = falling.transform().position().y;
    Body(falling).SetVelocity(vec3::zero);
    Steps(10);
    EXPECT_NEAR(falling.transform().position().y, y, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresPushesButMovesWhereItIsSent) {
    Ground();
    GameObject& mover = Ball({0, 0.5f, 0});
    Body(mover).isKinematic = true;
    GameObject& target = Ball({1.2f, 0.5f, 0});
    Steps(5);
    Body(mover).AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Body(mover).SetVelocity({50, 0, 0});
    Steps(10);
    EXPECT_NEAR(Distance(mover.transform().position(), {0, 0.5f, 0}), 0, 1e-5f);

    // Driven step by step into the other ball, it pushes it away without being pushed back.
    for (int i = 0; i < 20; ++i) {
        Body(mover).MovePosition(Body(mover).position() + Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(target.transform().position().x, 1.9f);

    // Lifted while kinematic, then let go: it falls from rest, not with its old speed.
    Body(target).isKinematic = true;
    Body(target).SetVelocity({0, -20, 0});
    Steps(2);
    target.transform().SetPosition({5, 4, 0});
    Steps(2);
    Body(target).isKinematic = false;
    Steps(1);
    EXPECT_NEAR(Body(target).velocity().y, -9.81f * 0.02f, 0.01f);
    EXPECT_NEAR(Body(target).velocity().x, 0, 0.01f);
}

TEST_F(PhysicsTest, ABodyThatOnlyCarriesATriggerFallsOnceDynamicAndLandsOnceSolid) {
    Ground();
    GameObject& head = scene().CreateGameObject("head");
    head.transform().SetPosition({0, 5, 0});
    Rigidbody& body = head.AddComponent<Rigidbody>();
    body.isKinematic = true;
    head.AddComponent<SphereCollider>().isTrigger = true;
    Steps(5);
    EXPECT_FLOAT_EQ(head.transform().position().y, 5);
    body.isKinematic = false;
    Steps(10);
    EXPECT_LT(head.transform().position().y, 4.9f) << "made dynamic, it falls without a solid collider too";
    head.AddComponent<SphereCollider>().radius = 0.5f;
    Steps(150);
    EXPECT_NEAR(head.transform().position().y, 0.5f, 0.05f) << "with a solid collider it lands on the ground";
}

TEST_F(PhysicsTest, FrozenRotationAxesStayFrozen) {
    GameObject& ball = Ball({0, 5, 0});
    Body(ball).useGravity = false;
    Body(ball).constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    Body(ball).AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Steps(10);
    const Vec3 w = Body(ball).angularVelocity();
    EXPECT_FLOAT_EQ(w.x, 0);
    EXPECT_FLOAT_EQ(w.z, 0);
    EXPECT_GT(w.y, 4);
}

// ---- Triggers and collisions ----

TEST_F(PhysicsTest, TriggerReportsOneEnterWithTheOtherTagThenOneExit) {
    GameObject& dead = scene().CreateGameObject("dead area");
    dead.tag = "DeadArea";
    auto& volume = dead.AddComponent<BoxCollider>();
    volume.size = {10, 2, 10};
    volume.isTrigger = true;
    auto& deadLog = dead.AddComponent<Recorder>();

    GameObject& ball = Ball({0, 3, 0});
    auto& ballLog = ball.AddComponent<Recorder>();
    Steps(150);  // falls through the volume and out below it

    ASSERT_EQ(ballLog.Count("trigger-enter"), 1);
    EXPECT_EQ(ballLog.hits[0].otherTag, "DeadArea");
    EXPECT_EQ(ballLog.Count("trigger-exit"), 1);
    ASSERT_EQ(deadLog.Count("trigger-enter"), 1);
    EXPECT_EQ(deadLog.hits[0].otherTag, "SnowBall");
    EXPECT_EQ(ballLog.Count("collision-enter"), 0);
    EXPECT_LT(ball.transform().position().y, -2);  // a trigger stops nothing
}

TEST_F(PhysicsTest, ATriggerThatLeavesStaticSolidsAloneStillMeetsTriggersAndBodies) {
    GameObject& floor = Ground(0, "Ground");
    GameObject& dead = scene().CreateGameObject("dead area");
    dead.tag = "DeadArea";
    dead.transform().SetPosition({0, 2, 0});
    auto& volume = dead.AddComponent<BoxCollider>();
    volume.size = {10, 1, 10};
    volume.isTrigger = true;
    GameObject& other = Ball({3, 0.5f, 0}, 0.5f, 1, "Player");
    other.GetComponent<Rigidbody>()->isKinematic = true;

    // A kinematic sensor swept down through the dead area into the ground, then over to the other body.
    GameObject& sensor = scene().CreateGameObject("sensor");
    sensor.transform().SetPosition({0, 4, 0});
    sensor.AddComponent<Rigidbody>().isKinematic = true;
    auto& shape = sensor.AddComponent<SphereCollider>();
    shape.isTrigger = true;
    shape.triggersOnStatic = false;
    auto& log = sensor.AddComponent<Recorder>();
    for (float y = 4; y > 0; y -= 0.1f) {
        sensor.GetComponent<Rigidbody>()->MovePosition({0, y, 0});
        Steps(1);
    }
    for (float x = 0; x < 3; x += 0.1f) {
        sensor.GetComponent<Rigidbody>()->MovePosition({x, 0.3f, 0});
        Steps(1);
    }
    std::vector<std::string> met;
    for (const auto& h : log.hits)
        if (h.what == "trigger-enter") met.push_back(h.otherTag);
    EXPECT_EQ(met, (std::vector<std::string>{"DeadArea", "Player"})) << "the ground is never met";
    (void)floor;
}

TEST_F(PhysicsTest, CollisionCarriesOtherColliderVelocityAndNormals) {
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<Recorder>();
    GameObject& ball = Ball({0, 2, 0});
    auto& ballLog = ball.AddComponent<Recorder>();
    Steps(100);

    ASSERT_EQ(ballLog.Count("collision-enter"), 1);
    const Recorder::Hit& hit = ballLog.hits[0];
    EXPECT_EQ(hit.otherTag, "Ground");
    // The other body (the unmoving ground) minus this one, falling at about sqrt(2 g h).
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.4f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);

    ASSERT_EQ(groundLog.Count("collision-enter"), 1);
    EXPECT_EQ(groundLog.hits[0].otherTag, "SnowBall");
    EXPECT_NEAR(groundLog.hits[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(groundLog.hits[0].contacts[0].normal.y, -1, 1e-3f);
    // Resting on the ground: no further enters, and it stays on top.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, CollidersOfOneObjectTreeNeverTouch) {
    // A contestant-like tree: a body with a solid sphere, a trigger head and a child body that all
    // overlap one another.
    GameObject& root = Ball({0, 5, 0}, 0.5f, 1, "Player");
    Body(root).useGravity = false;
    auto& rootLog = root.AddComponent<Recorder>();
    GameObject& head = scene().CreateGameObject("head", &root.transform());
    head.tag = "PlayerHead";
    head.transform().SetLocalPosition({0, 0.3f, 0});
    auto& headVolume = head.AddComponent<SphereCollider>();
    headVolume.isTrigger = true;
    auto& headLog = head.AddComponent<Recorder>();
    GameObject& limb = scene().CreateGameObject("limb", &root.transform());
    limb.transform().SetLocalPosition({0.2f, 0, 0});
    limb.AddComponent<SphereCollider>();
    auto& limbBody = limb.AddComponent<Rigidbody>();
    limbBody.useGravity = false;

    Steps(20);
    EXPECT_TRUE(rootLog.hits.empty());
    EXPECT_TRUE(headLog.hits.empty());
    EXPECT_EQ(PhysicsWorld::Current().touchingPairCount(), 0u);
    EXPECT_NEAR(Distance(limb.transform().position(), {0.2f, 5, 0}), 0, 1e-4f);

    // Another tree's ball meeting the head is reported to the head and to the body it belongs to.
    GameObject& other = Ball({0, 6.3f, 0}, 0.5f, 1, "Player");
    Body(other).useGravity = false;
    Steps(1);
    ASSERT_EQ(headLog.Count("trigger-enter"), 1);
    EXPECT_EQ(headLog.hits[0].otherTag, "Player");
    EXPECT_EQ(rootLog.Count("trigger-enter"), 1);
}

TEST_F(PhysicsTest, BodiesThatOnlyShareAParentStillCollide) {
    // Contestants sit under the match's object; only each one's own parts ignore each other.
    GameObject& match = scene().CreateGameObject("match");
    GameObject& a = Ball({0, 5, 0}, 0.5f, 1, "Player");
    GameObject& b = Ball({0.8f, 5, 0}, 0.5f, 1, "Player");
    a.transform().SetParent(&match.transform());
    b.transform().SetParent(&match.transform());
    Body(a).useGravity = Body(b).useGravity = false;
    auto& log = a.AddComponent<Recorder>();
    Steps(5);
    EXPECT_EQ(log.Count("collision-enter"), 1);
    EXPECT_GT(Distance(a.transform().position(), b.transform().position()), 0.85f);  // pushed apart
}

TEST_F(PhysicsTest, ABodyMovedUnderAnotherRootKeepsOneBulletObject) {
    GameObject& match = scene().CreateGameObject("match");
    GameObject& contestant = Ball({0, 5, 0}, 0.5f, 1, "Player");
    Steps(1);
    const std::size_t objects = PhysicsWorld::Current().collisionObjectCount();
    contestant.transform().SetParent(&match.transform());
    Steps(5);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), objects);
}

// Destroys whatever enters its trigger, as the dead area's crash does.
class Destroyer : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Component& other) override {
        ++enters;
        scene().Destroy(other.gameObject());
    }
};

TEST_F(PhysicsTest, DestroyingAnObjectMidContactReportsNothingForIt) {
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<Recorder>();
    GameObject& area = scene().CreateGameObject("area");
    area.tag = "DeadArea";
    auto& volume = area.AddComponent<SphereCollider>();
    volume.radius = 3;
    volume.isTrigger = true;
    auto& areaLog = area.AddComponent<Recorder>();

    // Resting on the ground inside the volume, then destroyed from outside.
    GameObject& resting = Ball({1.5f, 0.5f, 0});
    Steps(5);
    ASSERT_EQ(groundLog.Count("collision-enter"), 1);
    ASSERT_EQ(areaLog.Count("trigger-enter"), 1);
    scene().Destroy(resting);
    Steps(10);
    EXPECT_EQ(groundLog.hits.size(), 1u);
    EXPECT_EQ(areaLog.hits.size(), 1u);  // no exit for an object that is gone

    // Destroyed by the other side's callback in the very step it enters.
    GameObject& killer = scene().CreateGameObject("killer");
    killer.transform().SetPosition({-20, 0, 0});
    auto& killVolume = killer.AddComponent<SphereCollider>();
    killVolume.isTrigger = true;
    auto& destroyer = killer.AddComponent<Destroyer>();
    GameObject& victim = Ball({-20, 0.5f, 0});
    std::vector<Recorder::Hit> heardByVictim;
    victim.AddComponent<Recorder>().sink = &heardByVictim;
    Steps(1);
    EXPECT_EQ(destroyer.enters, 1);
    Steps(20);
    EXPECT_EQ(scene().Find("ball"), nullptr);
    EXPECT_EQ(destroyer.enters, 1);
    // At most the enters of its last step (ground, and the killer if it heard first), never an exit.
    EXPECT_LE(heardByVictim.size(), 2u);
    for (const auto& h : heardByVictim) EXPECT_NE(h.what, "trigger-exit");
    EXPECT_EQ(PhysicsWorld::Current().touchingPairCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 3u);
}

TEST_F(PhysicsTest, ChangesOfStructureTakeEffectAtTheNextStep) {
    GameObject& ground = Ground();
    GameObject& ball = Ball({0, 0.5f, 0});
    Steps(10);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    // The ground turned into a trigger lets the ball through; a disabled one is not there at all.
    auto& floor = *ground.GetComponent<BoxCollider>();
    floor.isTrigger = true;
    Steps(10);
    EXPECT_LT(ball.transform().position().y, 0.4f);
    EXPECT_LT(Body(ball).velocity().y, -1.5f);
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, vec3::down, 10, Layers::kAll, QueryTriggers::Collide));
    floor.SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, vec3::down, 10, Layers::kAll, QueryTriggers::Collide));

    // A static collider given a body starts to fall, keeping the velocity it is given.
    GameObject& crate = scene().CreateGameObject("crate");
    crate.transform().SetPosition({5, 5, 0});
    crate.AddComponent<BoxCollider>();
    Steps(5);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5);
    crate.AddComponent<Rigidbody>().SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_LT(crate.transform().position().y, 4.9f);
    EXPECT_NEAR(crate.transform().position().x, 5.2f, 0.01f);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 2u);
}

TEST_F(PhysicsTest, AnObjectSwitchedOffIsParkedAndComesBackWhereItIsSent) {
    Ground();
    GameObject& pool = scene().CreateGameObject("pool");
    GameObject& ball = Ball({0, 0.5f, 0});
    ball.transform().SetParent(&pool.transform());
    GameObject& other = Ball({3, 0.5f, 0});
    other.transform().SetParent(&pool.transform());
    Steps(2);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 3u);
    ball.SetActive(false);
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 2u);
    EXPECT_EQ(PhysicsWorld::Current().parkedObjectCount(), 1u);
    // Parked, it is neither hit nor in the way.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, vec3::down, 4.8f));
    GameObject& faller = Ball({0, 3, 0}, 0.5f, 1, "Faller");
    Steps(60);
    EXPECT_NEAR(faller.transform().position().y, 0.5f, 0.05f);
    scene().Destroy(faller);
    Steps(1);
    // Back on, moved: the same record returns, at its new place, and the rest of the tree is untouched.
    ball.transform().SetPosition({-4, 0.5f, 0});
    ball.SetActive(true);
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Current().parkedObjectCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 3u);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, vec3::down, 4.8f));
    const auto back = Physics::Raycast({-4, 5, 0}, vec3::down, 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gameObject, &ball);
    EXPECT_NEAR(other.transform().position().x, 3, 1e-3f);
    // Destroyed while parked, its record goes too.
    ball.SetActive(false);
    Steps(1);
    scene().Destroy(ball);
    Steps(2);
    EXPECT_EQ(PhysicsWorld::Current().parkedObjectCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 2u);
}

// ---- Layers and ray casts ----

TEST_F(PhysicsTest, RayCastSeesOnlyTheMaskedLayers) {
    const int field = Layers::Define("FieldCollider");
    ASSERT_EQ(Layers::NameToLayer("FieldCollider"), field);
    GameObject& floor = Ground(0, "Floor");
    floor.layer = field;
    GameObject& shelf = scene().CreateGameObject("shelf");
    shelf.transform().SetPosition({0, 2, 0});
    shelf.AddComponent<BoxCollider>().size = {2, 0.2f, 2};
    GameObject& mist = scene().CreateGameObject("mist");
    mist.transform().SetPosition({0, 4, 0});
    auto& mistVolume = mist.AddComponent<BoxCollider>();
    mistVolume.size = {2, 1, 2};
    mistVolume.isTrigger = true;
    Steps(1);

    auto any = Physics::Raycast({0, 10, 0}, vec3::down, 20);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->gameObject, &shelf);
    EXPECT_NEAR(any->distance, 7.9f, 1e-3f);
    EXPECT_NEAR(any->normal.y, 1, 1e-4f);

    auto ground = Physics::Raycast({0, 10, 0}, vec3::down, 20, Layers::Mask({"FieldCollider"}));
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject, &floor);
    EXPECT_NEAR(ground->point.y, 0, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, vec3::down, 9.5f, Layers::Mask({"FieldCollider"})));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, vec3::down, 20, Layers::Mask({"NoSuchLayer"})));

    auto withTriggers = Physics::Raycast({0, 10, 0}, vec3::down, 20, Layers::kAll, QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->gameObject, &mist);

    // A part moved off the ground layer stops being ground at once.
    floor.layer = Layers::kDefault;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, vec3::down, 5, Layers::Mask({"FieldCollider"})));
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    const int ghosts = Layers::Define("Ghost");
    Ground().layer = ghosts;
    GameObject& ball = Ball({0, 1, 0});
    Layers::IgnoreLayerCollision(ghosts, Layers::kDefault);
    Steps(50);
    EXPECT_LT(ball.transform().position().y, -1);
}

// ---- Growing colliders ----

TEST_F(PhysicsTest, BodyWhoseScaleDoubledCollidesAtTheDoubledSize) {
    Ground();
    GameObject& ball = Ball({0, 0.5f, 0});
    Steps(25);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    ball.transform().SetLocalScale(Vec3(2.0f));
    Steps(50);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    auto hit = Physics::Raycast({-5, 1.0f, 0}, vec3::right, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -1.0f, 0.02f);
}

TEST_F(PhysicsTest, StaticShapesFollowTheirObjectsScaleAndPose) {
    GameObject& part = scene().CreateGameObject("part");
    part.AddComponent<ConvexCollider>().SetPoints(
        {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}});
    GameObject& capsule = scene().CreateGameObject("capsule");
    capsule.transform().SetPosition({10, 0, 0});
    auto& c = capsule.AddComponent<CapsuleCollider>();
    c.direction = CapsuleCollider::Axis::X;
    Steps(1);
    EXPECT_NEAR(Physics::Raycast({0.9f, 5, 0}, vec3::down, 10)->point.y, 0, 0.02f);
    EXPECT_NEAR(Physics::Raycast({13, 0, 0}, vec3::left, 10)->point.x, 11, 0.02f);

    // The field shrinks and sinks: probes follow at the next step.
    part.transform().SetLocalScale({0.5f, 1, 0.5f});
    part.transform().SetPosition({0, -2, 0});
    c.height = 4;
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0.9f, 5, 0}, vec3::down, 10));
    EXPECT_NEAR(Physics::Raycast({0.4f, 5, 0}, vec3::down, 10)->point.y, -2, 0.02f);
    EXPECT_NEAR(Physics::Raycast({13, 0, 0}, vec3::left, 10)->point.x, 12, 0.02f);

    // Moved well clear of where it was, its bounds go with it.
    part.transform().SetPosition({-20, -2, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0.4f, 5, 0}, vec3::down, 10));
    const auto moved = Physics::Raycast({-20, 5, 0}, vec3::down, 10);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->point.y, -2, 0.02f);
}

// Steps that change nothing about a static collider leave it be; the first change after them, to
// an ancestor's pose, the collider's offset or its size, shows at the next step.
TEST_F(PhysicsTest, AStaticColliderLeftAloneStillFollowsTheNextChange) {
    GameObject& holder = scene().CreateGameObject("holder");
    GameObject& shelf = scene().CreateGameObject("shelf", &holder.transform());
    auto& box = shelf.AddComponent<BoxCollider>();
    box.size = {2, 0.2f, 2};
    const auto top = [](Vec3 from) {
        const auto hit = Physics::Raycast(from, vec3::down, 20);
        return hit ? hit->point.y : -100.0f;
    };
    Steps(3);
    EXPECT_NEAR(top({0, 10, 0}), 0.1f, 1e-3f);
    holder.transform().SetPosition({0, 3, 0});
    Steps(1);
    EXPECT_NEAR(top({0, 10, 0}), 3.1f, 1e-3f);
    Steps(2);
    box.center = {5, 0, 0};
    Steps(1);
    EXPECT_NEAR(top({5, 10, 0}), 3.1f, 1e-3f);
    EXPECT_EQ(top({0, 10, 0}), -100.0f);
    Steps(2);
    box.size = {2, 2, 2};
    Steps(1);
    EXPECT_NEAR(top({5, 10, 0}), 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, ABodyWithOneOffsetShapeRestsWithItsObjectWhereTheShapePutsIt) {
    Ground();
    GameObject& g = scene().CreateGameObject("standing");
    g.transform().SetPosition({0, 0.5f, 0});
    auto& capsule = g.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2;
    capsule.center = {0, 1, 0};
    g.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
    Steps(100);
    // The capsule's foot is on the ground, so the object (one unit below the capsule's middle) is too.
    EXPECT_NEAR(g.transform().position().y, 0, 0.03f);
    EXPECT_NEAR(Physics::Raycast({0, 5, 0}, vec3::down, 10)->point.y, 2, 0.03f);
    // Moved from outside, it is placed by its object again.
    g.transform().SetPosition({3, 0, 0});
    Steps(1);
    EXPECT_NEAR(Physics::Raycast({3, 5, 0}, vec3::down, 10)->point.y, 2, 0.03f);
    EXPECT_NEAR(g.transform().position().x, 3, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersShapeTheirBody) {
    Ground();
    GameObject& body = scene().CreateGameObject("body");
    body.transform().SetPosition({0, 3, 0});
    body.AddComponent<Rigidbody>();
    GameObject& foot = scene().CreateGameObject("foot", &body.transform());
    foot.transform().SetLocalPosition({0, -1, 0});
    foot.AddComponent<BoxCollider>().size = Vec3(0.5f);
    Steps(100);
    // Rests on the child's box: its bottom at the ground, the body's origin 1.25 above it.
    EXPECT_NEAR(body.transform().position().y, 1.25f, 0.03f);
    EXPECT_EQ(PhysicsWorld::Current().collisionObjectCount(), 2u);
}

}  // namespace

// The broadphase has room for a fixed number of objects: the ones past it stay out of the world
// (an error in the log) instead of overwriting the ones in it.
TEST_F(PhysicsTest, ObjectsPastTheBroadphasesRoomStayOutOfTheWorld) {
    constexpr int kTiles = 8200;
    std::vector<GameObject*> tiles;
    for (int i = 0; i < kTiles; ++i) {
        GameObject& tile = scene().CreateGameObject("tile");
        tile.transform().SetPosition({static_cast<float>(i % 100) * 2, 0, static_cast<float>(i / 100) * 2});
        tile.AddComponent<BoxCollider>().size = {1, 1, 1};
        tiles.push_back(&tile);
    }
    Steps(1);
    const auto on = [](const GameObject& tile) {
        const auto hit = Physics::Raycast(tile.transform().position() + Vec3{0, 5, 0}, vec3::down, 10);
        return hit && hit->gameObject == &tile;
    };
    EXPECT_TRUE(on(*tiles.front()));
    EXPECT_TRUE(on(*tiles[8000]));
    EXPECT_FALSE(on(*tiles.back()));
}
