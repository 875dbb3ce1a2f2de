// A clickable element: raises Clicked when a press that began on it is released over it without
// a drag having taken it over, and only while it is interactable (its own flag and every enclosing
// CanvasGroup's). Its target graphic (by default the first Graphic on the same object) shows the
// normal, pressed, focused and disabled looks by colour tint or by sprite swap. Derived buttons override
// the pointer calls and call the base first. Main thread only.
#pragma once

#include <optional>

#include "engine/rx/Subject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Sprite.h"

namespace engine {

class GameObject;

class Button : public PointerTarget {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class Look { Normal, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    WeakRef<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The look of the button that keyboard navigation has focused (FocusGroup sets the flag).
    Color focusedColor{1, 0.93f, 0.6f, 1};
    bool focused = false;
    // Shown exactly while the button is focused and usable (a frame around it, say); none: the tint alone.
    WeakRef<GameObject> focusMark;
    std::optional<Sprite> pressedSprite;
    std::optional<Sprite> disabledSprite;

    Subject<> Clicked;

    Button() { SetNeeds(NeedsLateUpdate); }

    // Interactable here and under every enclosing CanvasGroup.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    Look look() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    void Awake() override;
    // Keeps the look in step with interactable, which may change at any time.
    void LateUpdate() override { ApplyLook(); }
    void OnDisable() override;

private:
    void ApplyLook();

    bool pressed_ = false;
    bool down_ = false;
    std::optional<std::optional<Sprite>> swappedOut_;  // the sprite (or none) a swap replaced
};

}  // namespace engine
