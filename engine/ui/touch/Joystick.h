#pragma once

#include <string>

#include "engine/ui/touch/TouchControl.h"

namespace engine {

// The on-screen stick. While a pointer that went down inside its rectangle is held, the stick's
// deflection is (pointer - centre) / radius, clamped to the unit circle and otherwise left raw:
// no dead zone, no rescaling, no smoothing. VirtualInput reports it as the joystick's two axes.
class Joystick final : public TouchControl {
public:
    PLEXO_COMPONENT(Joystick, 0)
    Joystick() : TouchControl(Kind::Joystick) {}

    // Set with the scene.
    float radius = 0.0f;  // pixels of travel for a full deflection; 0 takes half the rectangle's smaller side
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // This frame's deflection; zero while no pointer is held.
    Vector2 value() const { return deflection; }
    float EffectiveRadius() const;
    // The deflection a pointer at `point` (screen pixels) gives.
    Vector2 DeflectionAt(Vector2 point) const;

protected:
    void OnPointerDown(const Pointer& p) override { deflection = DeflectionAt(p.position); }
    void OnPointerMove(const Pointer& p) override { deflection = DeflectionAt(p.position); }
    void OnPointerUp(const Pointer&) override { deflection = Vector2::zero(); }

private:
    Vector2 deflection;
};

}  // namespace engine
