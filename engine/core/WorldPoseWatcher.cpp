/*
 * Keeps watchers in an intrusive singly linked list headed by the transform's `watchers`, adding
 * at the front and unlinking on destruction.
 */
#include "engine/core/WorldPoseWatcher.h"

#include "engine/core/Transform.h"

namespace engine {

WorldPoseWatcher::~WorldPoseWatcher() {
    Watch(nullptr);
}

void WorldPoseWatcher::Watch(Transform* transform) {
    if (transform == watchedTransform) return;
    if (watchedTransform) {
        WorldPoseWatcher** link = &watchedTransform->watchers;
        // Needs no end-of-list test: a set `watchedTransform` means this watcher is in that list.
        while (*link != this)
            link = &(*link)->nextWatcher;
        *link = nextWatcher;
        nextWatcher = nullptr;
    }
    watchedTransform = transform;
    if (transform) {
        nextWatcher = transform->watchers;
        transform->watchers = this;
    }
}

}  // namespace engine
