/*
 * Checks a triangle mesh and keeps a private copy of it for the collider.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"

namespace engine {

void MeshCollider::SetSharedMesh(const PhysicsMesh* source) {
    if (!source) {
        mesh.reset();
        ShapeChanged();
        return;
    }
    int vertexCount = static_cast<int>(source->vertices.size());
    // Every index is checked before the copy is made: with 3 vertices only 0 to 2 pass. A bad
    // index also drops the mesh held before.
    for (int index : source->indices) {
        if (index < 0 || index >= vertexCount) {
            Log::Error(
                "The mesh given to the mesh collider has a triangle index outside its vertex list; "
                "the collider keeps no mesh.",
                this);
            mesh.reset();
            ShapeChanged();
            return;
        }
    }
    mesh = std::make_shared<const PhysicsMesh>(*source);
    ShapeChanged();
}

}  // namespace engine
