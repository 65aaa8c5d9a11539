#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle. The anchors
// are fractions of the parent's rectangle (from anchorMin to anchorMax); the rectangle is as large
// as the anchored area plus sizeDelta, and its pivot (a fraction of its own size) sits at
// anchoredPosition from the anchor reference point (the point between the anchors at the pivot's
// fraction). The local position of the Transform is kept in step: x and y follow from these
// values, z is free. Added with AddComponent<RectTransform>(), it replaces the object's Transform.
//
// Under a parent that is not a RectTransform the parent's rectangle counts as a point at its
// origin. A fresh RectTransform takes the old local position's x and y as its anchoredPosition
// and is 100x100 with centred anchors and pivot.
class RectTransform : public Transform {
public:
    PLEXO_COMPONENT(RectTransform, 0)
    RectTransform();
    RectTransform(const RectTransform& other) = default;

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // The parent as a RectTransform, or nullptr when there is none or it is a plain Transform.
    RectTransform* parentRect() const;
    // `t` as a RectTransform, or nullptr.
    static RectTransform* Of(Transform* t);

    Vector2 anchorMin() const { return anchorMinValue; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMaxValue; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivotValue; }
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const { return anchoredPositionValue; }
    void SetAnchoredPosition(Vector2 value);
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    void SetSizeDelta(Vector2 value);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space: its origin is the pivot. Kept until a size, the anchors, the
    // pivot or a parent changes anywhere in the UI.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in local or world space. On an overlay
    // canvas world space is screen pixels.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Keeps the anchors and the pivot and sets sizeDelta so that the rectangle is `size` long.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` from it, `size` long on that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Recomputes the local position from the anchored position and the parent's rectangle, and
    // does the same for every RectTransform below. Setters call it; it is public for the UI system
    // (copies placed under a new parent, a resized screen).
    void Refresh();

protected:
    void OnEnable() override;
    void OnParentChanged() override;
    void OnLocalPoseChanged() override;
    void AdoptFrom(Transform& old) override;

private:
    // Where anchoredPosition is measured from, in the parent's local space.
    Vector2 AnchorReference() const;
    Rect ParentRectOrPoint() const;
    void RefreshChildren();
    Rect ComputeRect() const;
    // A rectangle's size, anchors or pivot changed, or a parent did: every kept rectangle is stale.
    static void NoteRectChange() { ++rectChanges; }

    // The rectangle as last computed, with the change count and the parent it was computed for. A
    // copy starts without one: it may be placed under another parent before it hears of it.
    struct RectCache {
        RectCache() = default;
        RectCache(const RectCache&) {}
        RectCache& operator=(const RectCache&) {
            changes = 0;
            parent = nullptr;
            return *this;
        }
        Rect rect;
        uint64_t changes = 0;  // 0: never computed
        const Transform* parent = nullptr;
    };

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 anchoredPositionValue{0.0f, 0.0f};
    Vector2 sizeDeltaValue{100.0f, 100.0f};
    Vector2 syncedPosition{0.0f, 0.0f};  // the local x and y last made consistent with the anchors
    bool refreshing = false;
    mutable RectCache cached;
    // Counts rectangle changes across the process; it only grows, so a count seen once is never
    // seen again for another layout.
    static inline uint64_t rectChanges = 1;
};

}  // namespace engine
