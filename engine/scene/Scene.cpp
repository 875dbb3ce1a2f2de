/*
 * Runs component lifecycles and deferred deletion. Switching, attaching and reparenting go through
 * RefreshComponent, which fires Awake, OnEnable and OnDisable at once, while Relist keeps four
 * sorted walk lists in step with each component's flags. Fixed and normal updates first drain the
 * components waiting for Start and then walk one list; late update only walks. Destroy and Shelve
 * merely mark and queue, so pointers stay valid until Flush runs the end hooks and then deletes or
 * parks the subtree.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/App.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Scene* active = nullptr;
}

// ---- Component / GameObject pieces that need the scene ----

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    scene().RefreshComponent(*this);
}

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene) {}
GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Owner and list are set before the scene is told, because Awake and OnEnable can run inside
    // that call and may look up their object or sibling components.
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    scene_.OnComponentAttached(ref);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

// An object is on when its own flag is set and its parent, if it has one, is on. If the result is
// unchanged the walk stops, since descendants depend on nothing higher up. Switching a root off
// and on again restores its children, except one whose own flag is false.
void GameObject::RefreshActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy());
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) scene_.RefreshComponent(*components_[i]);
    for (std::size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->gameObject().RefreshActive();
}

// ---- Scene ----

Scene::Scene() {
    assert(active == nullptr && "one scene at a time");
    active = this;
}

Scene::~Scene() {
    // Runs while active is still set, so destroy hooks can call Scene::Active().
    DestroyAll();
    if (active == this) active = nullptr;
}

Scene& Scene::Active() {
    assert(active != nullptr);
    return *active;
}

bool Scene::HasActive() { return active != nullptr; }

void Scene::AttachTo(App& app) {
    app.AddHook(Phase::FixedUpdate, [this] { RunFixedUpdate(); });
    app.AddHook(Phase::Update, [this] { RunUpdate(); });
    app.AddHook(Phase::LateUpdate, [this] { RunLateUpdate(); });
    app.AddHook(Phase::Flush, [this] { Flush(); });
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& g = *objects_.back();
    if (parent) {
        // Reparenting refreshes the active state, so under an inactive parent the object is off
        // before it gets a component, and Awake waits.
        g.transform_.SetParent(parent, false);
    }
    return g;
}

void Scene::OnComponentAttached(Component& c) {
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    RefreshComponent(c);
}

void Component::SetNeeds(unsigned needs) {
    needs_ = needs;
    if (gameObject_) scene().Relist(*this);
}

void Scene::RefreshComponent(Component& c) {
    GameObject& g = *c.gameObject_;
    if (g.activeInHierarchy() && !c.awoken_ && !c.destroying()) {
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may have disabled the component, switched its object off or
    // asked for its destruction.
    bool want = g.activeInHierarchy() && c.enabled_ && !c.destroying();
    if (want && !c.isOn_) {
        // The flag changes before the hook, so a nested refresh from inside OnEnable sees the
        // component as on and does not enable it twice.
        SetOn(c, true);
        c.OnEnable();
        // The place in the start queue is kept from the first time it is switched on.
        if (!c.started_ && c.startTicket_ == 0) {
            // Taken after OnEnable returns: if A's OnEnable attaches an enabled B to the same
            // object, B gets ticket 1 and A ticket 2, so B starts first.
            c.startTicket_ = nextStartTicket_++;
            Relist(c);
        }
    } else if (!want && c.isOn_) {
        SetOn(c, false);
        c.OnDisable();
    }
}

void Scene::SetOn(Component& c, bool on) {
    c.isOn_ = on;
    Relist(c);
}

// Keeps a running walk on course. With next at 3, the component at index 2 is being visited;
// inserting at index 1 moves it to 3, so next becomes 4 and it is not visited twice. An insert at
// next or beyond is still to come and needs no shift.
template <std::uint64_t Component::*Key>
void Scene::Insert(WalkList& list, Component& c) {
    auto at = std::upper_bound(list.items.begin(), list.items.end(), c.*Key,
                               [](std::uint64_t key, const Component* other) { return key < other->*Key; });
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.insert(at, &c);
    if (list.walking && index < list.next) ++list.next;
}

// The mirror of Insert: with next at 3, removing index 2 moves the following component into its
// place, so next drops to 2 and nobody is skipped. The search is by key, so the key must be
// unchanged since the insert.
template <std::uint64_t Component::*Key>
void Scene::Remove(WalkList& list, Component& c) {
    auto at = std::lower_bound(list.items.begin(), list.items.end(), c.*Key,
                               [](const Component* other, std::uint64_t key) { return other->*Key < key; });
    assert(at != list.items.end() && *at == &c);
    const auto index = static_cast<std::size_t>(at - list.items.begin());
    list.items.erase(at);
    if (list.walking && index < list.next) --list.next;
}

void Scene::Relist(Component& c) {
    const bool live = c.isOn_ && !c.flushed_;
    unsigned want = live ? (c.needs_ & Component::NeedsAll) : 0u;
    if (live && !c.started_ && c.startTicket_ != 0) want |= ListedStart;
    ListAs(c, want);
}

void Scene::ListAs(Component& c, unsigned want) {
    // Only differing bits touch a list: listed as 9 (update and start) and wanting 1 leaves 8, so
    // just pendingStart_ changes.
    const unsigned change = want ^ c.listed_;
    if (change == 0) return;
    const auto update = [&](unsigned bit, WalkList& list, auto insert, auto remove) {
        if (!(change & bit)) return;
        if (want & bit)
            insert(list, c);
        else
            remove(list, c);
    };
    update(Component::NeedsFixedUpdate, fixedUpdates_, Insert<&Component::order_>, Remove<&Component::order_>);
    update(Component::NeedsUpdate, updates_, Insert<&Component::order_>, Remove<&Component::order_>);
    update(Component::NeedsLateUpdate, lateUpdates_, Insert<&Component::order_>, Remove<&Component::order_>);
    update(ListedStart, pendingStart_, Insert<&Component::startTicket_>, Remove<&Component::startTicket_>);
    c.listed_ = static_cast<unsigned char>(want);
}

void Scene::RunPendingStarts() {
    WalkList& list = pendingStart_;
    if (list.items.empty()) return;
    // Components that first become ready during these Starts begin in the next walk.
    const std::uint64_t limit = nextStartTicket_;
    list.walking = true;
    for (list.next = 0; list.next < list.items.size();) {
        Component* c = list.items[list.next++];
        if (c->startTicket_ >= limit) break;
        if (c->destroying()) continue;
        c->started_ = true;
        // Removes the component from this very list, which pulls next back from 1 to 0 on the
        // first pass. started_ is set before Start so that nothing queues it again.
        Relist(*c);
        c->Start();
    }
    list.walking = false;
}

template <void (Component::*Hook)()>
void Scene::Walk(WalkList& list) {
    // Components attached during the walk join the next one.
    const std::uint64_t limit = nextOrder_;
    list.walking = true;
    for (list.next = 0; list.next < list.items.size();) {
        Component* c = list.items[list.next++];
        if (c->order_ >= limit) break;
        // Components switched on since the last start pass already sit in the list but must not
        // get this hook before Start.
        if (c->started_ && !c->destroying()) (c->*Hook)();
    }
    list.walking = false;
}

void Scene::RunFixedUpdate() {
    RunPendingStarts();
    Walk<&Component::FixedUpdate>(fixedUpdates_);
}

void Scene::RunUpdate() {
    RunPendingStarts();
    Walk<&Component::Update>(updates_);
}

// Starts nothing, so a component first switched on during Update waits for its Start, and for
// LateUpdate, until the next start pass.
void Scene::RunLateUpdate() { Walk<&Component::LateUpdate>(lateUpdates_); }

GameObject* Scene::Find(std::string_view name) const {
    for (auto& g : objects_)
        if (g->activeInHierarchy() && !g->destroying() && g->name == name) return g.get();
    return nullptr;
}

// A delayed target is not marked and behaves normally until due; the weak reference lets it be
// deleted sooner.
void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroying()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({WeakRef<GameObject>(object), Time::timeAsDouble() + delaySeconds});
        return;
    }
    // Marks the whole subtree now, so walks skip it at once although its OnDisable waits for
    // Flush.
    MarkTree(object);
    destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroying()) return;
    component.destroying_ = true;
    componentDestroyQueue_.push_back(&component);
}

void Scene::MarkTree(GameObject& g) {
    g.destroying_ = true;
    for (auto& c : g.components_) c->destroying_ = true;
    for (Transform* child : g.transform_.children()) MarkTree(child->gameObject());
}

void Scene::RunEndHooks(Component& c) {
    if (c.isOn_) {
        SetOn(c, false);
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
}

void Scene::RunDestroyHooks(GameObject& g) {
    // Children go first, so their hooks can still reach their parents.
    std::vector<Transform*> children = g.transform_.children();
    // Walks a copy, since a hook may reparent objects and change the live list.
    for (Transform* child : children) RunDestroyHooks(child->gameObject());
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        RunEndHooks(c);
        c.flushed_ = true;
        Relist(c);
    }
    g.flushed_ = true;
}

void Scene::Shelve(GameObject& object, Shelf& shelf) {
    if (object.destroying()) return;
    MarkTree(object);
    shelveQueue_.push_back({&object, &shelf});
}

void Scene::CollectTree(GameObject& g, std::vector<Object*>& all, std::vector<Component*>& components) {
    all.push_back(&g);
    for (auto& c : g.components_) {
        all.push_back(c.get());
        components.push_back(c.get());
    }
    for (Transform* child : g.transform_.children()) CollectTree(child->gameObject(), all, components);
}

void Scene::RunShelveHooks(GameObject& g) {
    // As for a destroy: children first (by index: a hook may change the children).
    for (std::size_t i = 0; i < g.transform_.children().size(); ++i) RunShelveHooks(g.transform_.children()[i]->gameObject());
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        RunEndHooks(c);
        // The component is not deleted, so what it owns has to be ended here explicitly.
        c.owned_.Clear();
        // These resets let Awake and Start run again after Renew. destroying_ is still set, so a
        // later hook that switches this component cannot wake it early.
        c.awoken_ = false;
        c.started_ = false;
        c.startTicket_ = 0;
        Relist(c);
    }
}

void Scene::ShelveQueued() {
    std::vector<Shelving> queue;
    queue.swap(shelveQueue_);
    for (const Shelving& s : queue) {
        GameObject& g = *s.object;
        RunShelveHooks(g);
        g.activeSelf_ = false;
        g.RefreshActive();
        treeAll_.clear();
        treeComponents_.clear();
        CollectTree(g, treeAll_, treeComponents_);
        for (Object* o : treeAll_) {
            o->destroying_ = false;
            o->Reissue();
        }
        // Must follow Reissue, because a reference made from the old id would read empty.
        s.shelf->objects.emplace_back(g);
    }
    queue.clear();
    if (shelveQueue_.empty()) shelveQueue_.swap(queue);  // keeps the storage
}

void Scene::Renew(GameObject& object) {
    treeAll_.clear();
    treeComponents_.clear();
    CollectTree(object, treeAll_, treeComponents_);
    // New ids and walk places in the order the pieces were first made, so everything ordered by
    // creation orders them as if they had just been built.
    std::sort(treeAll_.begin(), treeAll_.end(), [](const Object* a, const Object* b) { return a->id().CreatedBefore(b->id()); });
    for (Object* o : treeAll_) o->Reissue();
    std::sort(treeComponents_.begin(), treeComponents_.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    for (Component* c : treeComponents_) {
        // Leaves the lists under the old order_, since Remove searches by it; changing the key
        // first would miss the entry.
        ListAs(*c, 0);
        c->order_ = nextOrder_++;
        c->awoken_ = false;
        c->started_ = false;
        c->startTicket_ = 0;
        Relist(*c);
        // Last in the creation-ordered lists, as a new one would be.
        auto at = std::find(components_.begin(), components_.end(), c);
        // Moves one entry to the end and keeps the rest in order: rotating B in A B C D gives A C
        // D B. Taking the components in sorted order therefore keeps their relative order.
        if (at != components_.end()) std::rotate(at, at + 1, components_.end());
    }
    if (object.transform().parent()) object.transform().SetAsLastSibling();
    for (Object* o : treeAll_)
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            auto at = std::find_if(objects_.begin(), objects_.end(), [g](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
            if (at != objects_.end()) std::rotate(at, at + 1, objects_.end());
        }
}

void Scene::Flush() {
    // Shelving goes first: it changes ids, so a delayed destroy aimed at the old id finds nothing
    // below and is dropped.
    if (!shelveQueue_.empty()) ShelveQueued();
    if (!delayed_.empty()) {
        // The small tolerance counts a due time of 2.0 as reached at 1.9999999995.
        const double now = Time::timeAsDouble() + 1e-9;
        for (std::size_t i = 0; i < delayed_.size();) {
            GameObject* g = delayed_[i].target.Get();
            if (!g || g->destroying()) {
                delayed_.erase(delayed_.begin() + static_cast<long>(i));
            } else if (delayed_[i].dueTime <= now) {
                delayed_.erase(delayed_.begin() + static_cast<long>(i));
                Destroy(*g);
            } else {
                ++i;
            }
        }
    }
    // Destroy hooks may destroy more; a few rounds settle any reasonable chain.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Component*> components;
        // Swapped out so that destroys asked for by hooks collect for the next round; after 16
        // rounds the rest waits for the next Flush.
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            RunEndHooks(*c);
            c->flushed_ = true;
            Relist(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        for (GameObject* g : objects) RunDestroyHooks(*g);

        // Unlink everything that is going before deleting any of it.
        std::erase_if(components_, [](Component* c) { return c->flushed_; });
        for (Component* c : components) {
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Only a surviving parent needs its child pointer removed; links inside a dying subtree go
        // with it.
        for (GameObject* g : objects)
            if (g->transform_.parent() && !g->transform_.parent()->gameObject().destroying())
                g->transform_.SetParent(nullptr, false);
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->flushed_; });
    }
}

void Scene::DestroyAll() {
    for (auto& g : objects_)
        if (!g->transform_.parent() && !g->destroying()) Destroy(*g);
    delayed_.clear();
    Flush();
    // Whatever is left (objects created by destroy hooks) goes without hooks.
    components_.clear();
    // These are raw pointers, emptied before objects_ deletes the components.
    for (WalkList* list : {&fixedUpdates_, &updates_, &lateUpdates_, &pendingStart_}) list->items.clear();
    objects_.clear();
}

}  // namespace engine
