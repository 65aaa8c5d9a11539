/*
 * Combines the enabled groups from an object up through its ancestors into one Effect, starting
 * from neutral values, so two groups at 0.5 give an alpha of 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

CanvasGroup::CanvasGroup() {
    MarkKind(UIKind::kCanvasGroup);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    Effect effect;
    for (const GameObject* go = object; go; go = detail::ParentOf(*go)) {
        bool stop = false;
        go->ForEachOfKind<CanvasGroup>(UIKind::kCanvasGroup, [&](CanvasGroup* g) {
            if (!g->isActiveAndEnabled()) return;
            effect.alpha *= g->alpha();
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
            // Only flagged here, so other groups on the same object still count.
            if (g->ignoreParentGroups) stop = true;
        });
        if (stop) break;
    }
    return effect;
}

}  // namespace engine
