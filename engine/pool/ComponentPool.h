// A pool of scene objects built from a template, found by their component T. Rent() hands out an
// active instance, reusing a returned one when there is one; Return() deactivates it and puts it back
// under the pool's root (the scene root once that object is gone). Preload() builds instances
// ahead, a few per frame. A template that builds no T is a programming error: Rent and Preload
// throw std::logic_error and leave nothing behind. Main thread only.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

namespace engine {

template <class T>
class ComponentPool {
public:
    // `root` is where idle instances wait (inactive); nullptr keeps them at the scene root.
    ComponentPool(Template factory, Transform* root = nullptr)
        : factory_(std::move(factory)), root_(root ? &root->gameObject() : nullptr) {}

    T& Rent(Transform* parent = nullptr) {
        while (!idle_.empty()) {
            WeakRef<T> ref = idle_.back();
            idle_.pop_back();
            if (T* t = ref.Get(); t && !t->destroying()) {
                if (parent) t->transform().SetParent(parent, false);
                t->gameObject().SetActive(true);
                return *t;
            }
        }
        T& t = Build();
        if (parent) t.transform().SetParent(parent, false);
        t.gameObject().SetActive(true);
        return t;
    }

    void Return(T& instance) {
        if (instance.destroying()) return;
        for (auto& r : idle_)
            if (r.Get() == &instance) return;  // returned twice
        instance.gameObject().SetActive(false);
        instance.transform().SetParent(Root(), false);
        idle_.push_back(WeakRef<T>(instance));
    }

    // Builds `count` idle instances, `perFrame` of them each frame, stopping with `owner`.
    void Preload(Component& owner, int count, int perFrame) {
        Sequences::Start(owner, PreloadSequence(count, perFrame < 1 ? 1 : perFrame));
    }
    // Builds `count` idle instances now.
    void PreloadNow(int count) {
        for (int i = 0; i < count; ++i) AddIdle();
    }

    std::size_t createdCount() const { return created_; }
    std::size_t idleCount() const { return idle_.size(); }

private:
    Transform* Root() const {
        GameObject* root = root_.Get();
        return root && !root->destroying() ? &root->transform() : nullptr;
    }
    T& Build() {
        GameObject& g = factory_(Scene::Active(), Root());
        T* t = g.GetComponent<T>();
        if (!t) t = g.template GetComponentInChildren<T>(true);
        if (!t) {
            Scene::Active().Destroy(g);
            throw std::logic_error("the pool's template builds no " + std::string(TypeName<T>()));
        }
        ++created_;
        return *t;
    }
    void AddIdle() {
        T& t = Build();
        t.gameObject().SetActive(false);
        idle_.push_back(WeakRef<T>(t));
    }
    Sequence PreloadSequence(int count, int perFrame) {
        for (int made = 0; made < count;) {
            for (int i = 0; i < perFrame && made < count; ++i, ++made) AddIdle();
            co_await wait::frames(1);
        }
    }

    Template factory_;
    WeakRef<GameObject> root_;
    std::vector<WeakRef<T>> idle_;
    std::size_t created_ = 0;
};

}  // namespace engine
