/*
 * Works out where a canvas sits among the canvases around it, and from that its draw order and
 * scale. This rests on ParentCanvas, which walks the hierarchy on each call, so reparenting or
 * disabling a canvas needs no cached answer refreshed. OnEnable registers with UISystem and fits
 * the rectangle at once; OnDisable takes the canvas out again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

Canvas::Canvas() {
    MarkKind(UIKind::kCanvas);
}

void Canvas::AddRequiredComponents(GameObject& go) {
    if (!RectTransform::Of(go.transform())) go.AddComponent<RectTransform>();
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(transform());
}

Canvas* Canvas::ParentCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // The first enabled canvas on the nearest ancestor wins. Disabled ones are passed over, so
        // a canvas with only disabled ones above it counts as a root.
        Canvas* found = nullptr;
        t->gameObject()->ForEachOfKind<Canvas>(UIKind::kCanvas, [&](Canvas* c) {
            if (!found && c->isActiveAndEnabled()) found = c;
        });
        if (found) return found;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->ParentCanvas())
        c = p;
    return const_cast<Canvas*>(c);
}

bool Canvas::SortsOnItsOwn() const {
    return overrideSorting || isRootCanvas();
}

int Canvas::renderOrder() const {
    const Canvas* c = this;
    // Ends at the root at the latest, since a root sorts on its own, so ParentCanvas is not null
    // inside the loop.
    while (!c->SortsOnItsOwn())
        c = c->ParentCanvas();
    return c->sortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactorValue > 0.0f ? scaleFactorValue : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    // For a 1600 x 600 screen and an 800 x 600 reference the ratios are 2 and 1 and their logs 1
    // and 0; a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

void Canvas::DriveToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    float scale = scaleFactor();
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A 1600 x 1200 screen at scale 2 gives a size of 800 x 600, centred on (800, 600).
    Vector2 size = screen / scale;
    Vector3 scale3(scale, scale, 1.0f);
    Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    // Compare first: setting a pose bumps its version and refreshes every rectangle below.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero())
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot(Vector2(0.5f, 0.5f));
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->localScale() != scale3) rt->SetLocalScale(scale3);
    if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
    if (rt->position() != centre) rt->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    UISystem::Get().PrepareFrame();
}

void Canvas::OnEnable() {
    UISystem::Get().Add(this);
    DriveToScreen();
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Find()) ui->Remove(this);
}

}  // namespace engine
