#pragma once

#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// An on-screen control of the touch-controls kit: a screen rectangle that takes hold of a pointer
// (a finger, or the mouse's left button on a desktop when no finger is down) that goes down inside
// it and keeps it wherever it moves until it lifts. Each pointer belongs to at most one control,
// so one finger can steer the joystick while another turns the camera on the trackpad.
//
// VirtualInput drives every enabled control once a frame, right after the frame's input state is
// settled and before any Update, so every reader of a frame sees the same values.
class TouchControl : public Behaviour {
public:
    static constexpr int kNoPointer = INT_MIN;
    static constexpr int kMousePointer = -1;

    struct Pointer {
        int id = kNoPointer;  // a finger id, or kMousePointer
        Vector2 position;     // pixels, origin bottom-left
        Vector2 delta;        // pixels moved since the previous frame (zero in the frame it went down)
        bool began = false;
        bool ended = false;  // lifted or cancelled this frame
    };

    // Set with the scene for a control that is not a UI object: where it lies on the screen, in
    // pixels, origin bottom-left.
    Rect screenRect;

    // The rectangle the control answers to, in screen pixels: its RectTransform's on an overlay
    // canvas (world units there are pixels), else screenRect.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 point) const;
    // A pointer is held on the control.
    bool IsPressed() const { return held.id != kNoPointer; }
    // The held pointer as of this frame (id kNoPointer when none).
    const Pointer& heldPointer() const { return held; }

    // Which of the kit's controls this is: VirtualInput sorts them every frame by this, not by casts.
    enum class Kind { Other, Joystick, LookTrackpad, Button };
    Kind kind() const { return controlKind; }

protected:
    TouchControl() = default;
    explicit TouchControl(Kind kind) : controlKind(kind) {}
    TouchControl(const TouchControl& other);

    void OnEnable() override;
    void OnDisable() override;

    // Whether a pointer that went down at p may be taken. The default: p lies inside the rectangle
    // and, when the control has a graphic that takes the pointer, the UI's topmost graphic there is
    // the control's own (or one inside it), so a button drawn over the control keeps its touches.
    virtual bool Accepts(const Pointer& p) const;
    virtual void OnFrameStart() {}
    virtual void OnPointerDown(const Pointer& p) { (void)p; }
    virtual void OnPointerMove(const Pointer& p) { (void)p; }
    // The pointer lifted, vanished (the fingers took over from the mouse) or was let go.
    virtual void OnPointerUp(const Pointer& p) { (void)p; }

    // Lets go of the held pointer now, as if it had lifted where it last was.
    void Release();

private:
    friend class VirtualInput;
    void Take(const Pointer& p);
    void Follow(const Pointer& p);

    Pointer held;
    Kind controlKind = Kind::Other;
};

}  // namespace engine
