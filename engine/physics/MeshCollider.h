#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

// A non-convex triangle mesh that follows its transform (scale included). Rays meet only the
// front faces. It is scenery or part of a kinematic body: a dynamic body leaves it out of its
// shape. The mesh can be set and cleared at run time; without one the collider meets nothing.
class MeshCollider final : public Collider {
public:
    PLEXO_COMPONENT(MeshCollider, 0)

    // The collider keeps its own copy of the mesh as it is now; set it again after changing it.
    // Null clears it.
    void SetSharedMesh(const PhysicsMesh* mesh);
    void SetSharedMesh(const PhysicsMesh& mesh) { SetSharedMesh(&mesh); }
    const PhysicsMesh* sharedMesh() const { return mesh.get(); }
    // Shared with clones: the copy is never changed, only replaced.
    const std::shared_ptr<const PhysicsMesh>& meshData() const { return mesh; }

    ColliderKind kind() const override { return ColliderKind::Mesh; }

private:
    std::shared_ptr<const PhysicsMesh> mesh;
};

}  // namespace engine
