#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

namespace {
// A global because AddComponent creates the recorder without arguments. Each test clears it before
// its log goes out of scope: the app outlives the log, and hooks that run while the app is torn
// down would otherwise write to a dead vector.
std::vector<std::string>* journal = nullptr;

// Records every lifecycle hook as "<object>.<hook>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(gameObject().name + "." + hook);
    }
};

// The action gets the app, a parent "p" and its child "c", both without components. It may clear
// the journal midway, so that only the hooks after that point are compared.
struct LifecycleCase {
    const char* name;
    std::function<void(testing_support::HeadlessApp&, GameObject& parent, GameObject& child)> act;
    std::vector<std::string> expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};
}  // namespace

TEST_P(Lifecycle, HooksRunInTheWrittenOrder) {
    testing_support::HeadlessApp h;
    std::vector<std::string> log;
    journal = &log;
    GameObject& parent = h.scene().CreateGameObject("p");
    GameObject& child = h.scene().CreateGameObject("c", &parent.transform());
    GetParam().act(h, parent, child);
    journal = nullptr;
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifecycle,
    ::testing::Values(
        LifecycleCase{"create_then_two_frames",
                      [](auto& h, GameObject& p, GameObject&) {
                          p.AddComponent<Recorder>();
                          h.Frames(2);  // frame 2 holds the first 0.02 s physics step
                      },
                      {"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.FixedUpdate", "p.Update",
                       "p.LateUpdate"}},
        LifecycleCase{"inactive_parent_defers_awake",
                      [](auto& h, GameObject& p, GameObject& c) {
                          // The child is active itself but sits under an inactive parent, so
                          // adding the component and running a frame record nothing.
                          p.SetActive(false);
                          c.AddComponent<Recorder>();
                          h.Frames(1);
                          // Awake and OnEnable run inside this call. Start is missing from the
                          // expected list because no frame follows.
                          p.SetActive(true);
                      },
                      {"c.Awake", "c.OnEnable"}},
        LifecycleCase{"destroy_parent_children_first",
                      [](auto& h, GameObject& p, GameObject& c) {
                          p.AddComponent<Recorder>();
                          c.AddComponent<Recorder>();
                          h.scene().Destroy(p);
                          EXPECT_EQ(h.scene().objectCount(), 2u);  // deferred to the end of the frame
                          // Drops the hooks of the setup. The disable and destroy hooks are still
                          // expected after this, so they have to run in the frame and not inside
                          // Destroy.
                          journal->clear();
                          h.Frames(1);
                          EXPECT_EQ(h.scene().objectCount(), 0u);
                      },
                      {"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}},
        LifecycleCase{"disable_then_enable",
                      [](auto& h, GameObject& p, GameObject&) {
                          auto& r = p.AddComponent<Recorder>();
                          h.Frames(1);
                          journal->clear();
                          r.SetEnabled(false);
                          // The frame spent disabled records no updates, and enabling again
                          // repeats neither Awake nor Start.
                          h.Frames(1);
                          r.SetEnabled(true);
                      },
                      {"p.OnDisable", "p.OnEnable"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// Adds a recorder in its first Update only, so the component list grows while the scene is walking
// it.
class Spawner : public Component {
public:
    int updates = 0;
    void Update() override {
        if (updates++ == 0) gameObject().AddComponent<Recorder>();
    }
};
}  // namespace

TEST(Scene, ComponentsCreatedDuringAWalkJoinTheNextOne) {
    testing_support::HeadlessApp h;
    std::vector<std::string> log;
    journal = &log;
    GameObject& g = h.scene().CreateGameObject("g");
    g.AddComponent<Spawner>();
    h.Frames(1);
    // The new component wakes at once, but Start and the updates wait for the next frame, even
    // though LateUpdate of this frame was still to come.
    EXPECT_EQ(log, (std::vector<std::string>{"g.Awake", "g.OnEnable"}));
    log.clear();
    h.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"g.Start", "g.FixedUpdate", "g.Update", "g.LateUpdate"}));
    journal = nullptr;
}

namespace {
class Toggler : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

// The journal's Update, OnEnable, OnDisable and Start entries.
std::vector<std::string> WalkEntries(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& e : log)
        if (e.ends_with(".Update") || e.ends_with("Enable") || e.ends_with("Disable") || e.ends_with(".Start")) out.push_back(e);
    return out;
}
}  // namespace

TEST(Scene, WalksKeepCreationOrderWhileComponentsSwitchDuringThem) {
    testing_support::HeadlessApp h;
    std::vector<std::string> log;
    journal = &log;
    Recorder& r1 = h.scene().CreateGameObject("1").AddComponent<Recorder>();
    Recorder& r2 = h.scene().CreateGameObject("2").AddComponent<Recorder>();
    Toggler& t = h.scene().CreateGameObject("t").AddComponent<Toggler>();
    Recorder& r3 = h.scene().CreateGameObject("3").AddComponent<Recorder>();
    Recorder& r4 = h.scene().CreateGameObject("4").AddComponent<Recorder>();
    h.Frames(1);
    // Mid-walk: two visited components leave and one comes back (before the walk's place), a later
    // one leaves; the walk still visits the rest exactly once.
    t.onUpdate = [&] {
        r2.SetEnabled(false);
        r1.SetEnabled(false);
        r1.SetEnabled(true);
        r4.SetEnabled(false);
    };
    log.clear();
    h.Frames(1);
    EXPECT_EQ(WalkEntries(log), (std::vector<std::string>{"1.Update", "2.Update", "2.OnDisable", "1.OnDisable", "1.OnEnable",
                                                          "4.OnDisable", "3.Update"}));
    // Switched back on in another order, they walk in creation order again; during the walk, one
    // before its place waits for the next walk and one after it is visited.
    log.clear();
    r4.SetEnabled(true);
    r3.SetEnabled(false);  // 2 is still off
    t.onUpdate = [&] {
        r2.SetEnabled(true);
        r3.SetEnabled(true);
    };
    h.Frames(1);
    EXPECT_EQ(WalkEntries(log), (std::vector<std::string>{"4.OnEnable", "3.OnDisable", "1.Update", "2.OnEnable",
                                                          "3.OnEnable", "3.Update", "4.Update"}));
    journal = nullptr;
}

TEST(Scene, StartsRunInTheOrderComponentsWereFirstSwitchedOn) {
    testing_support::HeadlessApp h;
    std::vector<std::string> log;
    journal = &log;
    Recorder& a = h.scene().CreateGameObject("a").AddComponent<Recorder>();
    h.scene().CreateGameObject("b").AddComponent<Recorder>();
    a.SetEnabled(false);
    h.Frames(1);  // a waits switched off while b starts
    a.SetEnabled(true);
    Recorder& c = h.scene().CreateGameObject("c").AddComponent<Recorder>();
    c.SetEnabled(false);
    c.SetEnabled(true);
    log.clear();
    h.Frames(1);
    EXPECT_EQ(WalkEntries(log), (std::vector<std::string>{"a.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
    journal = nullptr;
}

TEST(Scene, WeakRefReadsEmptyAfterDestroyAndDelayedDestroyWaitsGameTime) {
    testing_support::HeadlessApp h;
    GameObject& a = h.scene().CreateGameObject("a");
    GameObject& b = h.scene().CreateGameObject("b");
    WeakRef<GameObject> ra(a), rb(b);
    h.scene().Destroy(a);
    h.scene().Destroy(b, 2.0f);
    // Destroy has been called, but the object lives until the frame ends, so the reference still
    // holds.
    EXPECT_TRUE(ra);
    h.Frames(1);
    EXPECT_FALSE(ra);
    // One frame and 1.9 s make about 1.92 s, just short of the 2 s delay; the 0.2 s below takes it
    // past.
    h.Seconds(1.9);
    EXPECT_TRUE(rb);
    h.Seconds(0.2);
    EXPECT_FALSE(rb);
    // A new object reusing the slot is not reachable through the stale reference.
    GameObject& c = h.scene().CreateGameObject("c");
    EXPECT_FALSE(ra);
    EXPECT_EQ(WeakRef<GameObject>(c).Get(), &c);
}

TEST(Scene, SlotsAreReusedAndIdsStillOrderByCreation) {
    testing_support::HeadlessApp h;
    std::vector<GameObject*> made;
    for (int i = 0; i < 50; ++i) made.push_back(&h.scene().CreateGameObject("early"));
    const ObjectId last = made.back()->id();
    for (GameObject* g : made) h.scene().Destroy(*g);
    h.Frames(1);
    // Taken after a frame has freed the first 50 objects, so it is the largest number of slots
    // needed so far.
    const std::size_t slots = Object::slotCount();
    // Churn: the registry does not grow while no more objects are alive at once than before.
    for (int round = 0; round < 20; ++round) {
        made.clear();
        for (int i = 0; i < 50; ++i) made.push_back(&h.scene().CreateGameObject("churn"));
        for (GameObject* g : made) h.scene().Destroy(*g);
        // The slots become free only when the frame ends. Without this step each round would need
        // 50 more.
        h.Frames(1);
    }
    EXPECT_EQ(Object::slotCount(), slots);
    // A newer object in an older slot still sorts after every object made before it.
    GameObject& late = h.scene().CreateGameObject("late");
    EXPECT_LE(late.id().index, last.index);
    // The slot index can't give this order, since the new object sits in an old slot; the id has
    // to carry the order of creation separately.
    EXPECT_TRUE(last.CreatedBefore(late.id()));
    // An old id must not find whatever object uses its slot now.
    EXPECT_EQ(Object::Find(last), nullptr);
}

namespace {
class Subscriber : public Recorder {
public:
    explicit Subscriber(Subject<>& e) : events(&e) {}
    Subject<>* events;
    int heard = 0;
    void Awake() override {
        Recorder::Awake();
        Own(events->Subscribe([this] { ++heard; }));
    }
};
}  // namespace

// A shelved subtree goes as a destroyed one would (hooks children first at the end of the frame,
// references and owned subscriptions ended) but stays; renewed, it comes back as if just built:
// Awake, OnEnable and Start again, walked after everything made before, ordered by creation after it.
TEST(Scene, AShelvedObjectEndsLikeADestroyedOneAndComesBackAsNew) {
    testing_support::HeadlessApp h;
    std::vector<std::string> log;
    journal = &log;
    Subject<> events;
    GameObject& holder = h.scene().CreateGameObject("holder");
    GameObject& p = h.scene().CreateGameObject("p", &holder.transform());
    GameObject& sibling = h.scene().CreateGameObject("s", &holder.transform());
    p.AddComponent<Subscriber>(events);
    GameObject& c = h.scene().CreateGameObject("c", &p.transform());
    c.AddComponent<Recorder>();
    h.Frames(1);
    const WeakRef<GameObject> ref(p), childRef(c);
    Shelf shelf;
    h.scene().Shelve(p, shelf);
    EXPECT_TRUE(ref);
    log.clear();
    h.Frames(1);
    EXPECT_EQ(WalkEntries(log), (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "c.OnDestroy"), log.end());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(p.activeSelf());
    ASSERT_EQ(shelf.objects.size(), 1u);
    EXPECT_EQ(shelf.objects[0].Get(), &p);
    auto& subscriber = *p.GetComponent<Subscriber>();
    events.OnNext();
    EXPECT_EQ(subscriber.heard, 0);

    GameObject& later = h.scene().CreateGameObject("later");
    later.AddComponent<Recorder>();
    h.Frames(1);
    h.scene().Renew(p);
    EXPECT_TRUE(later.id().CreatedBefore(p.id()));
    EXPECT_TRUE(p.id().CreatedBefore(c.id()));
    EXPECT_EQ(&holder.transform().GetChild(1), &p.transform());  // last, after its old sibling
    EXPECT_EQ(&holder.transform().GetChild(0), &sibling.transform());
    log.clear();
    p.SetActive(true);
    h.Frames(1);
    EXPECT_EQ(WalkEntries(log), (std::vector<std::string>{"p.OnEnable", "c.OnEnable", "p.Start", "c.Start", "later.Update",
                                                          "p.Update", "c.Update"}));
    EXPECT_EQ(log.front(), "p.Awake");
    events.OnNext();
    EXPECT_EQ(subscriber.heard, 1);  // subscribed once, in the new Awake
    journal = nullptr;
}

namespace {
// Three objects one under the next, the leaf a unit ahead (+z) of the middle one.
struct Chain {
    GameObject& top;
    GameObject& middle;
    GameObject& leaf;
};
Chain MakeChain(Scene& scene) {
    GameObject& top = scene.CreateGameObject("top");
    GameObject& middle = scene.CreateGameObject("middle", &top.transform());
    GameObject& leaf = scene.CreateGameObject("leaf", &middle.transform());
    leaf.transform().SetLocalPosition({0, 0, 1});
    return {top, middle, leaf};
}
}  // namespace

TEST(Transform, CachedWorldPoseFollowsEveryAncestorsChange) {
    testing_support::HeadlessApp h;
    auto [top, middle, leaf] = MakeChain(h.scene());
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(0, 0, 1)), 0, 1e-6);
    top.transform().SetLocalPosition({5, 0, 0});
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(5, 0, 1)), 0, 1e-6);
    middle.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(6, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(leaf.transform().InverseTransformPoint({6, 0, 0}), Vec3(0)), 0, 1e-5);
    top.transform().SetLocalScale(Vec3(2));
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(7, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(leaf.transform().InverseTransformPoint({7, 0, 1}), Vec3(-0.5f, 0, 0)), 0, 1e-5);
    // Re-parenting elsewhere keeps the world pose and then follows the new parent.
    GameObject& other = h.scene().CreateGameObject("other");
    leaf.transform().SetParent(&other.transform(), true);
    other.transform().SetLocalPosition({0, 1, 0});
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(7, 1, 0)), 0, 1e-5);
}

// The world rotation and scale are kept apart from the world matrix, so either may be read while
// the other is stale; an ancestor's change still reaches both.
TEST(Transform, RotationScaleAndMatrixEachFollowAnAncestorsChange) {
    testing_support::HeadlessApp h;
    auto [top, middle, leaf] = MakeChain(h.scene());
    // The rotation and scale alone, the matrix never built.
    EXPECT_NEAR(glm::distance(leaf.transform().forward(), Vec3(0, 0, 1)), 0, 1e-6);
    top.transform().SetLocalEulerAngles({0, 90, 0});
    top.transform().SetLocalScale(Vec3(2));
    EXPECT_NEAR(glm::distance(leaf.transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(leaf.transform().lossyScale(), Vec3(2)), 0, 1e-6);
    // The matrix alone after the next change, then the rotation.
    middle.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(glm::distance(leaf.transform().TransformPoint(Vec3(0)), Vec3(0, 0, -2)), 0, 1e-5);
    middle.transform().SetLocalScale(Vec3(0.5f));
    EXPECT_NEAR(glm::distance(leaf.transform().TransformPoint(Vec3(0)), Vec3(0, 0, -1)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(leaf.transform().forward(), Vec3(0, 0, -1)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(leaf.transform().lossyScale(), Vec3(1)), 0, 1e-6);
}

TEST(Transform, WorldPoseFollowsParentsAndSurvivesReparenting) {
    testing_support::HeadlessApp h;
    GameObject& p = h.scene().CreateGameObject("p");
    GameObject& c = h.scene().CreateGameObject("c", &p.transform());
    p.transform().SetPosition({1, 0, 0});
    p.transform().SetLocalEulerAngles({0, 90, 0});
    p.transform().SetLocalScale(Vec3(2));
    c.transform().SetLocalPosition({0, 0, 1});
    Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 3, 1e-5);  // forward of a 90° yaw is +x, scaled by 2
    EXPECT_NEAR(w.z, 0, 1e-5);
    c.transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c.transform().position(), w), 0, 1e-5);
    // With no parent left, the object's own scale has to take over the factor 2.
    EXPECT_NEAR(c.transform().lossyScale().x, 2, 1e-5);
    // The object is at (3, 0, 0), so the target lies straight along +z.
    c.transform().LookAt({3, 0, 5});
    EXPECT_NEAR(glm::distance(c.transform().forward(), Vec3(0, 0, 1)), 0, 1e-5);
}

TEST(Scene, FindsComponentsOfAType) {
    testing_support::HeadlessApp h;
    GameObject& g = h.scene().CreateGameObject("g");
    auto& s = g.AddComponent<Spawner>();
    EXPECT_EQ(h.scene().FindObjectOfType<Spawner>(), &s);
    // An inactive object is skipped by the plain search and found only when the argument asks for
    // inactive ones too.
    g.SetActive(false);
    EXPECT_EQ(h.scene().FindObjectOfType<Spawner>(), nullptr);
    EXPECT_EQ(h.scene().FindObjectOfType<Spawner>(true), &s);
}
