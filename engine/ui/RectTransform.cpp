#include "engine/ui/RectTransform.h"

#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// The same bits: a setter given its current value changes no rectangle (a NaN or a zero of the
// other sign does).
bool Same(Vector2 a, Vector2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

}  // namespace

RectTransform::RectTransform() {
    MarkKind(UIKind::kRectTransform);
    // A new rectangle may sit where a destroyed parent was.
    NoteRectChange();
}

// Asked for every UI object on every frame (layout, raycasts, drawing): a bit test, not a cast.
RectTransform* RectTransform::Of(Transform* t) {
    return t && t->HasKind(UIKind::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    return Of(parent());
}

Rect RectTransform::ParentRectOrPoint() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return Rect();
}

Rect RectTransform::rect() const {
    // Raycasts, layout and drawing ask for every rectangle on every frame; the walk up the parents
    // is made once per change.
    const Transform* up = parent();
    if (cached.changes != rectChanges || cached.parent != up) {
        cached.rect = ComputeRect();
        cached.changes = rectChanges;
        cached.parent = up;
    }
    return cached.rect;
}

Rect RectTransform::ComputeRect() const {
    Rect parentArea = ParentRectOrPoint();
    Vector2 size = parentArea.size() * (anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    return Rect(-(pivotValue * size), size);
}

Vector2 RectTransform::AnchorReference() const {
    Rect parentArea = ParentRectOrPoint();
    Vector2 fraction = anchorMinValue + (anchorMaxValue - anchorMinValue) * pivotValue;
    return parentArea.position() + parentArea.size() * fraction;
}

void RectTransform::Refresh() {
    Vector2 at = AnchorReference() + anchoredPositionValue;
    Vector3 local = localPosition();
    if (local.x != at.x || local.y != at.y) {
        refreshing = true;
        SetLocalPosition(Vector3(at.x, at.y, local.z));
        refreshing = false;
    }
    syncedPosition = at;
    RefreshChildren();
}

void RectTransform::RefreshChildren() {
    for (int i = 0; i < childCount(); ++i) {
        if (RectTransform* child = Of(GetChild(i))) child->Refresh();
    }
}

void RectTransform::OnLocalPoseChanged() {
    if (refreshing) return;
    Vector3 local = localPosition();
    Vector2 xy(local.x, local.y);
    if (xy != syncedPosition) {
        // Moved through the Transform (or kept in place while changing parents): the anchored
        // position follows.
        anchoredPositionValue = xy - AnchorReference();
        syncedPosition = xy;
    } else {
        // Only rotation, scale or depth changed; a copy that has not caught up with its new
        // parent catches up now.
        Refresh();
    }
}

void RectTransform::OnParentChanged() {
    // Called on a reparented transform and on a parent whose children were reordered.
    NoteRectChange();
    Refresh();
}

void RectTransform::OnEnable() {
    // Copies placed under a new parent arrive here without a parent change of their own.
    Refresh();
}

void RectTransform::AdoptFrom(Transform& old) {
    Transform::AdoptFrom(old);
    NoteRectChange();
    Vector3 local = old.localPosition();
    anchoredPositionValue = Vector2(local.x, local.y);
    if (gameObject()) Refresh();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (!Same(value, anchorMinValue)) NoteRectChange();
    anchorMinValue = value;
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (!Same(value, anchorMaxValue)) NoteRectChange();
    anchorMaxValue = value;
    Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Same(min, anchorMinValue) || !Same(max, anchorMaxValue)) NoteRectChange();
    anchorMinValue = min;
    anchorMaxValue = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 value) {
    if (!Same(value, pivotValue)) NoteRectChange();
    pivotValue = value;
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPositionValue = value;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (!Same(value, sizeDeltaValue)) NoteRectChange();
    sizeDeltaValue = value;
    Refresh();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPositionValue - sizeDeltaValue * pivotValue;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPositionValue + sizeDeltaValue * (Vector2::one() - pivotValue);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    NoteRectChange();
    sizeDeltaValue -= offset;
    anchoredPositionValue += offset * (Vector2::one() - pivotValue);
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    NoteRectChange();
    sizeDeltaValue += offset;
    anchoredPositionValue += offset * pivotValue;
    Refresh();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners)
        c = m.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect parentArea = ParentRectOrPoint();
    float parentSize = parentArea.size()[i];
    NoteRectChange();
    sizeDeltaValue[i] = size - parentSize * (anchorMaxValue[i] - anchorMinValue[i]);
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromMax = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromMax ? 1.0f : 0.0f;
    NoteRectChange();
    anchorMinValue[i] = anchor;
    anchorMaxValue[i] = anchor;
    sizeDeltaValue[i] = size;
    anchoredPositionValue[i] =
        fromMax ? -inset - size * (1.0f - pivotValue[i]) : inset + size * pivotValue[i];
    Refresh();
}

}  // namespace engine
