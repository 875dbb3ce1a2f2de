#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject().GetComponents(groups);
        for (CanvasGroup* g : groups)
            if (g->isActiveAndEnabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
