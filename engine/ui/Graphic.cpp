#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::AddRequiredComponents(GameObject& go) {
    if (!RectTransform::Of(go.transform())) go.AddComponent<RectTransform>();
}

void Graphic::SetColor(const Color& value) {
    if (value == colorValue) return;
    colorValue = value;
    OnColorChanged();
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        std::vector<Canvas*> found;
        t->gameObject()->GetComponents(found);
        for (Canvas* c : found) {
            if (c->isActiveAndEnabled()) return c;
        }
    }
    return nullptr;
}

}  // namespace engine
