/*
 * Keeps listeners grouped by event type in `triggers` and runs the matching ones when the object
 * receives a pointer event. Adding uses the first entry of a type, while removing and raising go
 * through each entry of it.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

UIEvent<PointerEventData&>& EventTrigger::EntryFor(PointerEventType type) {
    for (Entry& e : triggers) {
        if (e.eventID == type) return e.callback;
    }
    triggers.push_back(Entry{type, {}});
    return triggers.back().callback;
}

ListenerHandle EventTrigger::AddListener(PointerEventType type, std::function<void(PointerEventData&)> fn) {
    return EntryFor(type).AddListener(std::move(fn));
}

void EventTrigger::RemoveListener(PointerEventType type, ListenerHandle handle) {
    for (Entry& e : triggers) {
        if (e.eventID == type) e.callback.RemoveListener(handle);
    }
}

bool EventTrigger::HandlesPointerEvent(PointerEventType) const {
    return true;
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    // By index over a deque: a listener may add entries without moving the ones raised.
    size_t count = triggers.size();
    // The count is taken beforehand, so an entry that a listener adds waits for the next event.
    for (size_t i = 0; i < count; ++i) {
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
    }
}

}  // namespace engine
