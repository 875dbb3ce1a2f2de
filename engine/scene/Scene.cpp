/*
 * Drives the life of components and game objects, from attachment to deletion. Attaching a
 * component, enabling it or changing its object's activity leads to RefreshComponent, which runs
 * Awake, OnEnable and OnDisable at once and queues the component for Start. The fixed and normal
 * update walks first run the queued Starts, then call the components that are on and started.
 * Destroy only marks and queues; Flush later runs the destroy hooks, unlinks the dead and deletes
 * them. Because nothing leaves the component list outside Flush and teardown, the walks can hold
 * plain pointers and indices while hooks add more.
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

// The flag must change before the refresh, which reads it to decide between OnEnable and
// OnDisable. Either hook runs inside this call.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    scene().RefreshComponent(*this);
}

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene) {}
GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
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

// Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
// recursion. The new value is stored before the loops because both the components and the children
// read it. For example, switching on a child of an inactive parent changes activeSelf_ but runs no
// hooks.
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
    // Runs while this scene is still the active one, so destroy hooks can call Scene::Active().
    DestroyAll();
    if (active == this) active = nullptr;
}

Scene& Scene::Active() {
    assert(active != nullptr);
    return *active;
}

bool Scene::HasActive() { return active != nullptr; }

// The hooks capture this scene by pointer, so it must outlive the app's last call to them.
void Scene::AttachTo(App& app) {
    app.AddHook(Phase::FixedUpdate, [this] { RunFixedUpdate(); });
    app.AddHook(Phase::Update, [this] { RunUpdate(); });
    app.AddHook(Phase::LateUpdate, [this] { RunLateUpdate(); });
    app.AddHook(Phase::Flush, [this] { Flush(); });
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // Plain `new` because the constructor is private and make_unique cannot reach it. The object
    // lives on the heap, so the returned reference survives growth of objects_.
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& g = *objects_.back();
    if (parent) {
        // Keeps the local values, and also takes over the inactive state of an inactive parent
        // before any component is attached.
        g.transform_.SetParent(parent, false);
    }
    return g;
}

void Scene::OnComponentAttached(Component& c) {
    components_.push_back(&c);
    RefreshComponent(c);
}

// Brings one component in line with its object's activity and its own flag. On an active object a
// disabled component gets Awake but neither OnEnable nor Start until it is enabled. Each flag is
// set before its hook, so a hook that causes another refresh does not run itself again.
void Scene::RefreshComponent(Component& c) {
    GameObject& g = *c.gameObject_;
    if (g.activeInHierarchy() && !c.awoken_ && !c.destroying()) {
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, since Awake may have disabled or destroyed the component.
    bool want = g.activeInHierarchy() && c.enabled_ && !c.destroying();
    if (want && !c.isOn_) {
        c.isOn_ = true;
        c.OnEnable();
        // A component switched off before its Start keeps its place in the queue, so switching it
        // on again must not add it twice.
        if (!c.started_ && std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end())
            pendingStart_.push_back(&c);
    } else if (!want && c.isOn_) {
        c.isOn_ = false;
        c.OnDisable();
    }
}

void Scene::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Components that become ready during these Starts begin in the next walk.
    std::size_t n = pendingStart_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        // It may have been switched off or destroyed since it was queued. One that is merely off
        // stays queued for a later walk.
        if (c && c->isOn_ && !c->started_ && !c->destroying()) {
            c->started_ = true;
            c->Start();
        }
    }
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
}

void Scene::RunFixedUpdate() {
    RunPendingStarts();
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if ((c->needs_ & Component::NeedsFixedUpdate) && c->isOn_ && c->started_ && !c->destroying()) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    RunPendingStarts();
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if ((c->needs_ & Component::NeedsUpdate) && c->isOn_ && c->started_ && !c->destroying()) c->Update();
    }
}

// Runs no pending Starts: a component enabled during Update waits for the next fixed or normal
// update walk, and gets no LateUpdate before then.
void Scene::RunLateUpdate() {
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if ((c->needs_ & Component::NeedsLateUpdate) && c->isOn_ && c->started_ && !c->destroying()) c->LateUpdate();
    }
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& g : objects_)
        if (g->activeInHierarchy() && !g->destroying() && g->name == name) return g.get();
    return nullptr;
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroying()) return;
    if (delaySeconds > 0) {
        // A weak reference, because the object may be deleted by other means before the delay
        // ends.
        delayed_.push_back({WeakRef<GameObject>(object), Time::timeAsDouble() + delaySeconds});
        return;
    }
    // The whole subtree is marked at once so that walks and lookups skip it from now on, but only
    // its top is queued: the hooks reach the children by recursion.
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

void Scene::RunDestroyHooks(GameObject& g) {
    // Children go first, so their hooks can still reach their parents.
    std::vector<Transform*> children = g.transform_.children();
    for (Transform* child : children) RunDestroyHooks(child->gameObject());
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.isOn_) {
            c.isOn_ = false;
            c.OnDisable();
        }
        if (c.awoken_) c.OnDestroy();
        c.flushed_ = true;
    }
    g.flushed_ = true;
}

void Scene::Flush() {
    if (!delayed_.empty()) {
        // The small margin absorbs rounding in the sum of start time and delay, which could
        // otherwise cost an extra frame.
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
        // Swapping empties the queue first, so whatever the hooks destroy lands in the next round
        // instead of changing the list being walked. Anything left after 16 rounds waits for the
        // next Flush.
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            if (c->isOn_) {
                c->isOn_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->flushed_ = true;
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        for (GameObject* g : objects) RunDestroyHooks(*g);

        // Unlink everything that is going before deleting any of it.
        std::erase_if(components_, [](Component* c) { return c->flushed_; });
        std::erase_if(pendingStart_, [](Component* c) { return c->flushed_; });
        // Deletes the singly destroyed components through their owners, which must therefore
        // happen before the objects are deleted below.
        for (Component* c : components) {
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // A surviving parent would keep a dangling child pointer. Detaching may make the object
        // count as active again, but its marked components get no Awake or OnEnable.
        for (GameObject* g : objects)
            if (g->transform_.parent() && !g->transform_.parent()->gameObject().destroying())
                g->transform_.SetParent(nullptr, false);
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->flushed_; });
    }
}

void Scene::DestroyAll() {
    // Roots are enough, because marking and hooks both cover the subtree.
    for (auto& g : objects_)
        if (!g->transform_.parent() && !g->destroying()) Destroy(*g);
    delayed_.clear();
    Flush();
    // Whatever is left (objects created by destroy hooks) goes without hooks.
    components_.clear();
    pendingStart_.clear();
    objects_.clear();
}

}  // namespace engine
