/*
 * Gives drawable components their RectTransform, their colour change notice and the lookup of
 * their canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

Graphic::Graphic() {
    MarkKind(UIKind::kGraphic);
}

void Graphic::AddRequiredComponents(GameObject& go) {
    if (!RectTransform::Of(go.transform())) go.AddComponent<RectTransform>();
}

// Setting the same colour again returns early, so OnColorChanged runs only for a real change.
void Graphic::SetColor(const Color& value) {
    if (value == colorValue) return;
    colorValue = value;
    OnColorChanged();
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

// Walks from the object itself to the root; a disabled canvas is passed over in favour of one
// higher up.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        Canvas* found = nullptr;
        t->gameObject()->ForEachOfKind<Canvas>(UIKind::kCanvas, [&](Canvas* c) {
            if (!found && c->isActiveAndEnabled()) found = c;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace engine
