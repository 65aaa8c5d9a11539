/*
 * Lays out a group's children one axis at a time. SetLayoutNow gathers the children that count
 * into a shared list, and PlaceAlong runs over it for x, then for y. On the group's main axis it
 * stacks them one after another; across it, each child is fitted on its own. Results go out
 * through the RectTransform setters, which update the children's positions and everything below
 * them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

void LayoutGroup::AddRequiredComponents(GameObject& go) {
    if (!RectTransform::Of(go.transform())) go.AddComponent<RectTransform>();
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransform::Of(transform());
}

void LayoutGroup::OnEnable() {
    UISystem::Get().Add(this);
}

void LayoutGroup::OnDisable() {
    // Find may give null, in which case there is nothing to be removed from.
    if (UISystem* ui = UISystem::Find()) ui->Remove(this);
}

void LayoutGroup::SetLayoutNow() {
    RectTransform* self = rectTransform();
    if (!self) return;
    placed.clear();
    for (int i = 0; i < self->childCount(); ++i) {
        RectTransform* child = RectTransform::Of(self->GetChild(i));
        if (!child || !child->gameObject()->activeSelf() || child->gameObject()->IsDestroying()) continue;
        placed.push_back(child);
    }
    PlaceAlong(0, placed);
    PlaceAlong(1, placed);
}

// Sizes are along `axis` (0 x, 1 y); positions run from the left edge (x) or down from the top
// edge (y) of the group's rectangle.
void LayoutGroup::PlaceAlong(int axis, const std::vector<RectTransform*>& children) {
    RectTransform* self = rectTransform();
    float available = self->rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment =
        axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
    float padStart = axis == 0 ? padding.left : padding.top;
    float padTotal = axis == 0 ? padding.horizontal() : padding.vertical();
    // In a horizontal group `vertical` is false, so axis 0 gives false == false and x is the main
    // axis; in a vertical one it is y.
    bool mainAxis = (axis == 1) == vertical;

    auto place = [&](RectTransform* child, float pos, float size) {
        Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
        Vector2 anchored = child->anchoredPosition(), delta = child->sizeDelta();
        float pivot = child->pivot()[axis];
        float anchor = axis == 0 ? 0.0f : 1.0f;
        aMin[axis] = anchor;
        aMax[axis] = anchor;
        delta[axis] = size;
        // Converts an edge distance to a pivot position. With pos 10, size 40 and pivot 0.25, x
        // becomes 20; y becomes -40, negative because y grows upwards from the top anchor.
        anchored[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot);
        // Each setter refreshes the child's whole subtree, so unchanged values are not written.
        if (aMin != child->anchorMin() || aMax != child->anchorMax()) child->SetAnchors(aMin, aMax);
        if (delta != child->sizeDelta()) child->SetSizeDelta(delta);
        if (anchored != child->anchoredPosition()) child->SetAnchoredPosition(anchored);
    };
    // Without size control a child's size is its own. With it, a child starts from its preferred
    // size: a label's text, an image's sprite, nothing for anything else.
    auto ownSize = [&](RectTransform* child) {
        if (!controlSize) return child->rect().size()[axis];
        GameObject* go = child->gameObject();
        if (Text* t = go->GetComponent<Text>()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
        Image* image = go->GetComponent<Image>();
        if (image && image->sprite)
            return static_cast<float>(axis == 0 ? image->sprite->width() : image->sprite->height());
        return 0.0f;
    };

    if (!mainAxis) {
        float inner = available - padTotal;
        for (RectTransform* child : children) {
            float own = ownSize(child);
            float size = controlSize
                             ? (forceExpand ? std::max(inner, 0.0f) : std::min(std::max(inner, 0.0f), own))
                             : own;
            // An uncontrolled child may be larger than the inner room, making the difference
            // negative: inner 80, size 100 and alignment 0.5 start it 10 before the padding.
            float start = padStart + (inner - size) * alignment;
            place(child, start, size);
        }
        return;
    }

    float preferred = 0.0f;
    for (RectTransform* child : children)
        preferred += ownSize(child);
    // The check keeps the unsigned size() - 1 from wrapping when there are no children.
    if (!children.empty()) preferred += spacing * static_cast<float>(children.size() - 1);
    float surplus = available - padTotal - preferred;
    float pos = padStart;
    float extraEach = 0.0f;
    // With 200 available, 20 of padding, two children of 50 and spacing 20, the surplus is 60: 30
    // more per slot, or a shift of the whole block. Without a surplus, children start at the
    // padding and may run past the far edge; none is shrunk.
    if (surplus > 0.0f) {
        if (forceExpand && !children.empty()) {
            extraEach = surplus / static_cast<float>(children.size());
        } else {
            pos += surplus * alignment;
        }
    }
    for (RectTransform* child : children) {
        float own = ownSize(child);
        float slot = own + extraEach;
        if (controlSize) {
            place(child, pos, slot);
        } else {
            // The child keeps its size and is aligned inside its slot: own 50 in a slot of 80 at
            // 0.5 moves it by 15.
            place(child, pos + (slot - own) * alignment, own);
        }
        pos += slot + spacing;
    }
}

}  // namespace engine
