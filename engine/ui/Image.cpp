/*
 * Marks images by kind for the UI and can size their rectangle to the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

Image::Image() {
    MarkKind(UIKind::kImage);
}

// Without a sprite or a RectTransform the size stays unchanged.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(sprite->width()));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(sprite->height()));
}

}  // namespace engine
