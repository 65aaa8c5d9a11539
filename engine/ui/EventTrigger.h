#pragma once

#include <deque>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerEventHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Runs listeners for pointer events on its object: down, up, click, enter, exit, drag (begin,
// drag, end) and cancel. It fires whatever a button on the same object says about being
// interactable. Like any handler it takes every pointer event it could handle, so a press on
// its object (or a child) does not reach a handler further up.
class EventTrigger : public Behaviour, public PointerEventHandler {
public:
    PLEXO_COMPONENT(EventTrigger, 0)
    EventTrigger() = default;
    EventTrigger(const EventTrigger& other) = default;

    struct Entry {
        PointerEventType eventID = PointerEventType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };
    // Set with the scene (or through AddListener).
    std::deque<Entry> triggers;

    // The entry for `type`, made when there is none.
    UIEvent<PointerEventData&>& EntryFor(PointerEventType type);
    ListenerHandle AddListener(PointerEventType type, std::function<void(PointerEventData&)> fn);
    void RemoveListener(PointerEventType type, ListenerHandle handle);

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
};

}  // namespace engine
