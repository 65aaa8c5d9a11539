#pragma once

namespace engine {

class Transform;

// Something that keeps its own copy of a transform's world pose (a physics body or collider) and
// hears when that copy may have gone out of date, instead of asking each transform it keeps
// whether it moved. The transform calls OnWorldPoseStale whenever its worldVersion() changes. A
// watcher watches one transform at a time; a transform has any number of watchers, and lets them go
// when it is destroyed. A transform that replaces another on its object takes over its watchers.
class WorldPoseWatcher {
public:
    WorldPoseWatcher() = default;
    WorldPoseWatcher(const WorldPoseWatcher&) = delete;
    WorldPoseWatcher& operator=(const WorldPoseWatcher&) = delete;
    virtual ~WorldPoseWatcher();

    // Starts watching `transform` (none: stops), no longer watching the one it watched before.
    void Watch(Transform* transform);
    Transform* watched() const { return watchedTransform; }

protected:
    // Called in the middle of the change: a watcher notes it and reads the transform later.
    virtual void OnWorldPoseStale() = 0;

private:
    friend class Transform;
    Transform* watchedTransform = nullptr;
    WorldPoseWatcher* nextWatcher = nullptr;  // the next one watching the same transform
};

}  // namespace engine
