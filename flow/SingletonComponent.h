// Bases for the per-scene managers. SingletonComponent<T> registers the first T created as the
// instance; a later duplicate removes itself before any of its creation work runs. Instance only
// finds: the scene's composition root creates every manager, and a read never creates one. It is
// kept only for the classes that callers outside the game's components still find this way; the
// components are handed their managers (ArenaServices and the like), and a class whose last such
// caller is gone derives from engine::Component instead, so nothing can look it up again.
// AutoCreatedSingleton<T> always creates its own object.
#pragma once

#include <string>

#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakRef.h"

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The scene's T, or none when the scene has none (or no scene is active).
    static T* Instance() {
        if (T* t = instance.Get(); t && !t->destroying()) return t;
        instance.Reset();
        if (!engine::Scene::HasActive()) return nullptr;
        T* found = engine::Scene::Active().template FindObjectOfType<T>(true);
        instance = found;
        return found;
    }

    void Awake() override {
        if (CheckInstance()) CreatedValidly();
    }

    bool CheckInstance() {
        T* self = static_cast<T*>(this);
        T* registered = instance.Get();
        if (!registered || registered->destroying()) {
            instance = self;
            return true;
        }
        if (registered == self) return true;
        scene().Destroy(*this);
        return false;
    }

    void KeepAcrossSceneLoads() { keepAcrossLoads = true; }
    bool keptAcrossSceneLoads() const { return keepAcrossLoads; }

protected:
    virtual void CreatedValidly() {}

    static inline engine::WeakRef<T> instance;

private:
    bool keepAcrossLoads = false;
};

// A singleton that builds its own scene object whenever no live instance exists; used only by the
// main-thread relay of the device side.
template <class T>
class AutoCreatedSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = instance.Get(); t && !t->destroying()) return t;
        if (!engine::Scene::HasActive()) return nullptr;
        engine::GameObject& g = engine::Scene::Active().CreateGameObject(std::string(engine::TypeName<T>()));
        T& created = g.AddComponent<T>();
        created.keepAcrossLoads = true;
        instance = &created;
        return &created;
    }

    bool keptAcrossSceneLoads() const { return keepAcrossLoads; }

private:
    static inline engine::WeakRef<T> instance;
    bool keepAcrossLoads = false;
};
