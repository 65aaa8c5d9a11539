#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/touch/TouchControl.h"

namespace engine {

// An on-screen button of the kit: held while a pointer that went down inside it stays down.
// VirtualInput reports it under its name and, when it stands for a key, as that key.
class VirtualButton final : public TouchControl {
public:
    PLEXO_COMPONENT(VirtualButton, 0)
    VirtualButton() : TouchControl(Kind::Button) {}

    // Set with the scene.
    std::string buttonName = "Jump";
    KeyCode key = KeyCode::None;  // the key it also stands for (None: just the named button)

    // Held this frame. A press and release within one frame still holds for that frame.
    bool isHeld() const { return IsPressed() || tapPending; }

protected:
    void OnFrameStart() override { tapPending = false; }
    void OnPointerUp(const Pointer& p) override { tapPending = p.began; }

private:
    bool tapPending = false;
};

}  // namespace engine
