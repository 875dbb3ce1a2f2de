// A named node of the scene: a Transform, a tag, a layer, an active flag and the components it owns.
// Created and destroyed only through Scene. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
// Whether a component is a T, remembered per dynamic type: dynamic_cast walks the class tree, comparing
// type names as strings, on every miss, and most of the components a lookup passes are not a T.
template <class T>
bool IsA(const Component& c) {
    // One list per T, kept for the whole run because a type's bases cannot change. Types are
    // compared by address, and the first 64 fit without reallocating.
    static std::vector<std::pair<const std::type_info*, bool>> known = [] {
        std::vector<std::pair<const std::type_info*, bool>> v;
        v.reserve(64);
        return v;
    }();
    const std::type_info* type = &typeid(c);
    for (const auto& [t, is] : known)
        if (t == type) return is;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    known.emplace_back(type, is);
    return is;
}
}  // namespace detail

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // The component's constructor runs before it has a game object, so it must not call
    // gameObject() or scene(). Attach then runs Awake and OnEnable, if the object is active,
    // before this returns: values the caller sets through the returned reference come too late for
    // those two hooks, but in time for Start.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        // A destroying component stays in the list until the flush, so it has to be skipped here.
        // The order is that of attachment, and the first match wins.
        for (auto& c : components_)
            if (detail::IsA<T>(*c) && !c->destroying()) return dynamic_cast<T*>(c.get());
        return nullptr;
    }
    // Appends to `out` without clearing it, which lets GetComponentsInChildren collect a whole
    // tree in one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (detail::IsA<T>(*c) && !c->destroying()) out.push_back(dynamic_cast<T*>(c.get()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object makes its whole subtree inactive, so the search can stop here. Only
        // the object's activity counts: a disabled component on an active object is still found.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        // The walk starts at this object itself and ignores activity.
        for (const GameObject* g = this; g; g = g->transform_.parent() ? &g->transform_.parent()->gameObject() : nullptr)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    ~GameObject() override;

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive();

    Scene& scene_;
    // Declared before components_, so it is destroyed after them and a component's destructor can
    // still reach it.
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ combined with the parent's activeInHierarchy_; RefreshActive
    // keeps it true to both.
    bool activeInHierarchy_ = true;
    bool flushed_ = false;
};

// Defined here because the body needs the complete GameObject. gameObject_ is null until Attach
// sets it.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
