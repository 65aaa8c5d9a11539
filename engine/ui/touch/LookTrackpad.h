#pragma once

#include <vector>

#include "engine/ui/touch/TouchControl.h"

namespace engine {

// The on-screen area that turns the camera. A pointer that goes down inside it presses it; its
// movement while held is the kit's look input ("Mouse X" / "Mouse Y").
class LookTrackpad final : public TouchControl {
public:
    PLEXO_COMPONENT(LookTrackpad, 0)
    LookTrackpad() : TouchControl(Kind::LookTrackpad) {}

    // Lets go of the held pointer and ignores every pointer that is down right now: the trackpad
    // stays unpressed until a new touch (or mouse press) begins inside it.
    void ReleaseAllTouches();
    // The held pointer's movement this frame in pixels; zero while not pressed.
    Vector2 delta() const { return IsPressed() ? heldPointer().delta : Vector2::zero(); }

protected:
    bool Accepts(const Pointer& p) const override;
    void OnFrameStart() override;

private:
    std::vector<int> ignored;  // pointers that were down at the last ReleaseAllTouches
};

}  // namespace engine
