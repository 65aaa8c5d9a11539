#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// Holds the mesh of an object; a MeshRenderer on the same object draws it and a mesh collider
// can take it. Meshes are shared: sharedMesh() is the one assigned, mesh() this object's copy.
class MeshFilter final : public Component {
public:
    PLEXO_COMPONENT(MeshFilter, 0)
    PLEXO_SINGLE_INSTANCE()

    const std::shared_ptr<Mesh>& sharedMesh() const { return meshRef; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This object's own copy of the mesh, made on first access and named "<name> Instance".
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> meshRef;
    bool ownCopy = false;
};

}  // namespace engine
