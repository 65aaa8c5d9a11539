/*
 * Tracks one pointer at a time for an on-screen control: enabling registers it with VirtualInput,
 * and Take, Follow and Release keep the pointer in held and pass its changes to the OnPointer
 * hooks.
 */
#include "engine/input/TouchControl.h"

#include "engine/input/VirtualInput.h"

namespace engine {

TouchControl::TouchControl(const TouchControl& other) : Behaviour(other), screenRect(other.screenRect) {}

Rect TouchControl::ScreenRect() const {
    return screenRect;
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
    Release();
    VirtualInput::Unregister(this);
}

bool TouchControl::Accepts(const Pointer& p) const {
    return ContainsScreenPoint(p.position);
}

void TouchControl::Release() {
    if (held.id == kNoPointer) return;
    Pointer last = held;
    // Cleared before the hook runs, so a Release made from inside OnPointerUp returns at once.
    held = Pointer{};
    OnPointerUp(last);
}

void TouchControl::Take(const Pointer& p) {
    held = p;
    held.delta = Vector2::zero();
    OnPointerDown(held);
}

void TouchControl::Follow(const Pointer& p) {
    held = p;
    // An ended pointer is stored without a move, so a later Release reports its final state.
    if (!p.ended) OnPointerMove(p);
}

}  // namespace engine
