/*
 * Holds the pointer logic that the on-screen controls share, with one record, the held pointer,
 * deciding whether a control is pressed. Enabling registers the control with VirtualInput, whose
 * refresh offers new pointers through Accepts and Take, passes on later movement through Follow
 * and ends the hold through Release. Subclasses react in the pointer callbacks.
 */
#include "engine/ui/touch/TouchControl.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/touch/VirtualInput.h"

namespace engine {

// The held pointer is left out, so a copy starts unpressed and no finger ends up held by two
// controls.
TouchControl::TouchControl(const TouchControl& other)
    : Behaviour(other), screenRect(other.screenRect), controlKind(other.controlKind) {}

Rect TouchControl::ScreenRect() const {
    const RectTransform* rt = RectTransform::Of(transform());
    if (!rt) return screenRect;
    // On an overlay canvas world units are screen pixels; a turned rectangle answers with its bounds.
    auto corners = rt->GetWorldCorners();
    Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
    // Corners (5, 0), (10, 5), (5, 10) and (0, 5) give the square from 0 to 10 on both axes, so a
    // touch at (1, 1) counts although it lies outside the turned shape.
    for (const Vector3& c : corners) {
        lo = Vector2::Min(lo, {c.x, c.y});
        hi = Vector2::Max(hi, {c.x, c.y});
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool TouchControl::ContainsScreenPoint(Vector2 point) const {
    Rect r = ScreenRect();
    return point.x >= r.xMin() && point.x <= r.xMax() && point.y >= r.yMin() && point.y <= r.yMax();
}

void TouchControl::OnEnable() {
    held = Pointer{};
    VirtualInput::Register(this);
}

void TouchControl::OnDisable() {
    // Refresh visits just registered, active controls, so the hold must end here for the subclass
    // to get its OnPointerUp.
    Release();
    VirtualInput::Unregister(this);
}

bool TouchControl::Accepts(const Pointer& p) const {
    if (!ContainsScreenPoint(p.position)) return false;
    // A control that the UI draws takes only pointers that land on it, not on a button above it.
    const Graphic* graphic = gameObject()->GetComponent<Graphic>();
    EventSystem* events = EventSystem::current();
    if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled() || !events) return true;
    RaycastResult top = events->Raycast(p.position);
    return top.isValid() && top.gameObject->transform()->IsChildOf(transform());
}

void TouchControl::Release() {
    if (held.id == kNoPointer) return;
    Pointer last = held;
    // Cleared before the callback, so OnPointerUp sees an unpressed control and a nested Release
    // returns at once.
    held = Pointer{};
    OnPointerUp(last);
}

void TouchControl::Take(const Pointer& p) {
    held = p;
    held.delta = Vector2::zero();
    OnPointerDown(held);
}

void TouchControl::Follow(const Pointer& p) {
    // Storing the lifting frame too gives OnPointerUp the final position; the move callback is
    // skipped because Refresh calls Release next.
    held = p;
    if (!p.ended) OnPointerMove(p);
}

}  // namespace engine
