// Transparency and interaction over a subtree: the alpha of every element below is multiplied by
// the alphas of all enclosing groups; a group that is not interactable disables the buttons and
// fields below it, and one that does not block raycasts lets presses through to what lies beneath
// (in the end, to the game).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    CanvasGroup() { SetNeeds(NeedsNone); }

    // Whether every enabled group enclosing `object` (itself included) allows interaction.
    static bool InteractableAt(const GameObject& object);
};

}  // namespace engine
