#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    Effect effect;
    for (const GameObject* go = object; go; go = detail::ParentOf(*go)) {
        bool stop = false;
        std::vector<CanvasGroup*> groups;
        go->GetComponents(groups);
        for (CanvasGroup* g : groups) {
            if (!g->isActiveAndEnabled()) continue;
            effect.alpha *= g->alpha();
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace engine
