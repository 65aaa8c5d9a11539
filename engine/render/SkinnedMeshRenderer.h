#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

// A renderer for a character's mesh. It draws the vertices its skinning gives it; until bones
// move vertices, that is the shared mesh as it is. BakeMesh copies the current pose into a mesh
// that a collider or a paint pass can use.
class SkinnedMeshRenderer final : public Renderer {
public:
    PLEXO_COMPONENT(SkinnedMeshRenderer, 0)
    PLEXO_SINGLE_INSTANCE()

    const std::shared_ptr<Mesh>& sharedMesh() const { return meshRef; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { meshRef = std::move(mesh); }

    // Set with the scene; read by the skinning that comes with skeletal animation.
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;

    // Replaces `out`'s vertices, normals, uvs, colours and triangles with the current pose, in the
    // renderer's own space (out keeps its name).
    void BakeMesh(Mesh& out) const;

    const Mesh* meshToDraw() const override { return meshRef.get(); }

private:
    std::shared_ptr<Mesh> meshRef;
};

}  // namespace engine
