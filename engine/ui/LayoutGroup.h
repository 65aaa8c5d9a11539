#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle, in its units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places the active children of its object in a row (horizontal) or a column (vertical), in
// sibling order, before raycasts and drawing. Inactive children (and ones being destroyed) take no
// room. Children keep their own size unless the group controls it (then they get their preferred
// size: a plain label's text, an image's sprite, else nothing); with `childForceExpand` the spare
// room is shared out between them (their slots grow, and so do they when the group controls their
// size). The block of children sits in the padded rectangle by `childAlignment`. A child's
// anchors are set to the group's upper-left corner on the axes the group places it on.
class LayoutGroup : public Behaviour {
public:
    static void AddRequiredComponents(GameObject& go);

    // Set with the scene.
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool childControlWidth = false;
    bool childControlHeight = false;

    bool isVertical() const { return vertical; }
    // Places the children now (the UI system does so every frame).
    void SetLayoutNow();

    RectTransform* rectTransform() const;

protected:
    explicit LayoutGroup(bool vertical) : vertical(vertical) {}
    LayoutGroup(const LayoutGroup& other) = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceAlong(int axis, const std::vector<RectTransform*>& children);

    bool vertical;
    // The children being placed, kept between layouts so that a steady frame allocates nothing.
    std::vector<RectTransform*> placed;
};

}  // namespace engine
