#pragma once

#include <cstdint>

namespace engine {

class PointerEventData;

enum class PointerEventType : uint8_t {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Cancel,  // a touch the system took away (the press ends without a click)
};

// A component that wants pointer events. `HandlesPointerEvent` says which ones: down, up, click,
// drag and cancel go to the first object from the hit object upwards that has a handler for them
// (every handling component on that object gets them); enter and exit go to every object the
// pointer moves into or out of. Only active and enabled components get events.
class PointerEventHandler {
public:
    virtual ~PointerEventHandler() = default;
    virtual bool HandlesPointerEvent(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, PointerEventData& data) = 0;
};

}  // namespace engine
