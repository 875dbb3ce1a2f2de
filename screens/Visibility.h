// Showing and hiding the elements a screen holds by reference: a GameObject or a component's
// object, either of which may be gone (then nothing happens); and the pop-in of an element that
// appears by growing from nothing.
#pragma once

#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

namespace screens {

template <class C>
engine::GameObject* ObjectOf(const engine::WeakRef<C>& ref) {
    if constexpr (std::is_same_v<C, engine::GameObject>) return ref.Get();
    else return ref.Get() ? &ref.Get()->gameObject() : nullptr;
}

inline void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

template <class C>
void Show(const engine::WeakRef<C>& ref, bool on) {
    Show(ObjectOf(ref), on);
}

// Shows the element and grows it from nothing to its size.
inline void PopIn(engine::GameObject* g, float seconds, engine::Ease ease = engine::Ease::OutBack, float delay = 0) {
    if (!g) return;
    g->SetActive(true);
    g->transform().SetLocalScale({0, 0, 0});
    engine::tween::Scale(g->transform(), 1, seconds).SetEase(ease).SetDelay(delay);
}

}  // namespace screens
