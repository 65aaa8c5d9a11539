/*
 * Hands out either the shared mesh or a private copy, with ownCopy recording which one meshRef
 * holds.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    meshRef = std::move(mesh);
    ownCopy = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (meshRef && !ownCopy) {
        auto copy = std::make_shared<Mesh>(*meshRef);
        copy->SetName(meshRef->name() + " Instance");
        meshRef = std::move(copy);
        ownCopy = true;
    }
    return meshRef;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    meshRef = std::move(mesh);
    // A mesh given here counts as this object's own, so mesh() returns it uncopied.
    ownCopy = meshRef != nullptr;
}

}  // namespace engine
