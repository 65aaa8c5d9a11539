/*
 * Passes a stale transform on to the body's world, if any.
 */
#include "engine/physics/internal/BodyRuntime.h"

#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::detail {

void BodyRuntime::OnWorldPoseStale() {
    if (world) world->NoteStale(this);
}

}  // namespace engine::detail
