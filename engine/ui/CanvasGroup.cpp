#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

bool CanvasGroup::InteractableAt(const GameObject& object) {
    // Kept across calls (main thread only), so asking every frame allocates nothing.
    static std::vector<CanvasGroup*> groups;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        groups.clear();
        t->gameObject().GetComponents(groups);
        for (CanvasGroup* g : groups)
            if (g->isActiveAndEnabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
