// Turns a layout (ScreenLayout.h) into widgets and binds them to a screen component: every element
// whose name is a field of the component is handed to that field, and the binding is checked once,
// naming every field the layout failed to provide. The component lists its fields in
// `template <class B> void BindFields(B& bind)` as `bind("StartButton", StartButton)`, each field a
// WeakRef to a GameObject or to a component of the element. Buttons marked with a focus place
// form the layout's keyboard order (a FocusGroup on the root, or on the nearest focus scope).
// Main thread only.
#pragma once

#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakRef.h"
// The widget types fields may name, complete for the binder.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "screens/ScreenLayout.h"

namespace screens {

struct BuiltScreen {
    engine::GameObject* root = nullptr;
    std::unordered_map<std::string, engine::GameObject*> named;

    engine::GameObject* Find(const std::string& name) const {
        auto it = named.find(name);
        return it == named.end() ? nullptr : it->second;
    }
};

class FieldBinder {
public:
    FieldBinder(const BuiltScreen& built, std::string owner) : built_(built), owner_(std::move(owner)) {}

    template <class T>
    FieldBinder& operator()(const char* name, engine::WeakRef<T>& field) {
        engine::GameObject* g = built_.Find(name);
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            if (g) field = *g;
        } else {
            if (T* c = g ? g->GetComponent<T>() : nullptr) field = *c;
        }
        if (!field.Get()) missing_.push_back(owner_ + "." + name);
        return *this;
    }

    const std::vector<std::string>& missing() const { return missing_; }

private:
    const BuiltScreen& built_;
    std::string owner_;
    std::vector<std::string> missing_;
};

class ScreenBuilder {
public:
    // Builds `layout` under `parent` (a canvas or an element of one).
    static BuiltScreen Build(engine::Scene& scene, engine::Transform& parent, const NodeDef& layout);

    // Binds the component's fields to `built`; logs one error naming the fields left unbound and
    // returns them (empty when every field is bound).
    template <class C>
    static std::vector<std::string> Bind(const BuiltScreen& built, C& component, const std::string& owner) {
        FieldBinder binder(built, owner);
        component.BindFields(binder);
        if (!binder.missing().empty()) {
            std::string list;
            for (const std::string& m : binder.missing()) list += (list.empty() ? "" : ", ") + m;
            engine::Log::Error("screen layout lacks: " + list);
        }
        return binder.missing();
    }

    // The screen in one call: the layout built under `canvas`, the component C made on an object of
    // its own (so it runs while its screen is hidden) from `args` (its services) and bound.
    template <class C, class... Args>
    static C& Make(engine::Scene& scene, engine::Transform& canvas, const NodeDef& layout, const std::string& owner, Args&&... args) {
        BuiltScreen built = Build(scene, canvas, layout);
        C& component = scene.CreateGameObject(owner).AddComponent<C>(std::forward<Args>(args)...);
        Bind(built, component, owner);
        return component;
    }
};

}  // namespace screens
