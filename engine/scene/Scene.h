// The one game scene: owns every game object, walks components each frame, and applies deferred
// destruction at the end of the frame. Main thread only.
//
// A walk visits the components that existed when it began; components created during it join the
// next walk. Activation takes effect at once (OnEnable/OnDisable run inside SetActive); destruction
// is always deferred to the Flush phase, and a destroying component is skipped by later walks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {

class App;

// Where objects kept for reuse wait (Scene::Shelve), held by whoever reuses them.
struct Shelf {
    std::vector<WeakRef<GameObject>> objects;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being played; there is one at a time.
    static Scene& Active();
    static bool HasActive();

    // Adds the scene's walks to the app's FixedUpdate, Update, LateUpdate and Flush phases.
    void AttachTo(App& app);

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and its subtree at the end of this frame, or once `delaySeconds` of game
    // time have passed.
    void Destroy(GameObject& object, float delaySeconds = 0);
    // Destroys one component at the end of this frame; its object stays.
    void Destroy(Component& component);
    // Like Destroy(object), but the subtree is kept for reuse instead of deleted: at the end of this
    // frame its components run OnDisable and OnDestroy and their owned subscriptions end, the
    // object is switched off, and every object and component in it takes a new id, so references
    // to it (and the sequences and tweens it owns) end as they would with a destroy. It then waits
    // in `shelf` (which must outlive the frame) until Renew.
    void Shelve(GameObject& object, Shelf& shelf);
    // Takes a shelved object back as if its subtree had just been built: its objects and components
    // take new ids and places at the end of the walks (keeping their order among themselves), the
    // object becomes its parent's last child, and each component runs Awake and Start again once
    // switched on. The object stays switched off.
    void Renew(GameObject& object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroying() && (includeInactive || c->isActiveAndEnabled()))
                return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroying() && (includeInactive || c->isActiveAndEnabled()))
                out.push_back(t);
    }
    // An active object with this name, or nullptr.
    GameObject* Find(std::string_view name) const;

    std::size_t objectCount() const { return objects_.size(); }
    std::size_t componentCount() const { return components_.size(); }

    // The walks, normally run by the app's phases; public for tools that drive a scene by hand.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void Flush();

private:
    friend class GameObject;
    friend class Component;
    // A walk's components, sorted by a key that never changes while they are listed; a walk in
    // progress keeps its place as components join and leave.
    struct WalkList {
        std::vector<Component*> items;
        std::size_t next = 0;  // while walking: the index of the next component to visit
        bool walking = false;
    };
    // Which WalkList holds a component, as bits of Component::listed_; the phase bits are the
    // Needs bits.
    enum Listing : unsigned char { ListedStart = 8 };

    void OnComponentAttached(Component& c);
    void RefreshComponent(Component& c);
    void SetOn(Component& c, bool on);
    // Puts the component in exactly the lists it belongs to now.
    void Relist(Component& c);
    template <std::uint64_t Component::*Key>
    static void Insert(WalkList& list, Component& c);
    template <std::uint64_t Component::*Key>
    static void Remove(WalkList& list, Component& c);
    template <void (Component::*Hook)()>
    void Walk(WalkList& list);
    void RunPendingStarts();
    void MarkTree(GameObject& g);
    // OnDisable (if switched on) and OnDestroy (if awoken), as a component ends.
    void RunEndHooks(Component& c);
    void RunDestroyHooks(GameObject& g);
    void RunShelveHooks(GameObject& g);
    void ShelveQueued();
    // Every object and component of the subtree (`all`), and its components alone.
    static void CollectTree(GameObject& g, std::vector<Object*>& all, std::vector<Component*>& components);
    // Puts the component in exactly the lists named by `want`.
    void ListAs(Component& c, unsigned want);
    void DestroyAll();

    struct Delayed {
        WeakRef<GameObject> target;
        double dueTime;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every component, in creation order
    // The switched-on components that implement each per-frame hook, in creation order, and
    // those waiting for Start, in the order they first asked.
    WalkList fixedUpdates_, updates_, lateUpdates_, pendingStart_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextStartTicket_ = 1;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct Shelving {
        GameObject* object;
        Shelf* shelf;
    };
    std::vector<Shelving> shelveQueue_;
    std::vector<Object*> treeAll_;  // scratch of Shelve and Renew
    std::vector<Component*> treeComponents_;
    std::vector<Delayed> delayed_;
};

}  // namespace engine
