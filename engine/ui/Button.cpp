/*
 * Tracks a press through the pointer calls and shows the result on the target graphic. down_
 * remembers that a press began here and lasts until release or disabling, while pressed_ also
 * needs the pointer to be over the button, so dragging off and back brings the pressed look again.
 * The handlers that change these flags finish in ApplyLook, which works from the current state
 * alone and so can also run every frame.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Button::Look Button::look() const {
    if (!IsInteractable()) return Look::Disabled;
    return pressed_ ? Look::Pressed : Look::Normal;
}

void Button::OnPointerDown(const PointerEvent&) {
    down_ = true;
    pressed_ = IsInteractable();
    ApplyLook();
}
void Button::OnPointerExit(const PointerEvent&) {
    pressed_ = false;
    ApplyLook();
}
void Button::OnPointerEnter(const PointerEvent&) {
    pressed_ = down_ && IsInteractable();
    ApplyLook();
}
void Button::OnPointerUp(const PointerEvent&) {
    down_ = pressed_ = false;
    ApplyLook();
}
void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable() && isActiveAndEnabled()) Clicked.OnNext();
}

void Button::OnDisable() {
    down_ = pressed_ = false;
    ApplyLook();
}

void Button::ApplyLook() {
    const Look l = look();
    if (GameObject* mark = focusMark.Get()) {
        const bool on = focused && l != Look::Disabled && isActiveAndEnabled();
        if (mark->activeSelf() != on) mark->SetActive(on);
    }
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        // Disabled and pressed win over focus, so the focus tint replaces only the normal one.
        g->stateTint = l == Look::Disabled ? disabledColor
                       : l == Look::Pressed ? pressedColor
                       : focused           ? focusedColor
                                           : normalColor;
        return;
    }
    auto* image = dynamic_cast<Image*>(g);
    if (transition != Transition::SpriteSwap || !image) return;
    const std::optional<Sprite>& swap = l == Look::Disabled ? disabledSprite : pressedSprite;
    if (l == Look::Normal || !swap) {
        if (swappedOut_) image->sprite = *std::exchange(swappedOut_, std::nullopt);
        return;
    }
    // Saved only on the first swap: going straight from pressed to disabled would otherwise record
    // the pressed sprite as the one to restore.
    if (!swappedOut_) swappedOut_ = image->sprite;
    image->sprite = swap;
}

}  // namespace engine
