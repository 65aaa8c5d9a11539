#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

// A renderer for a character's mesh, skinned on the CPU: each vertex is moved by its bones'
// current world matrices (linear blend skinning, whatever moved the bones: an animator, IK, a
// rig or ragdoll bodies) and drawn in the renderer's own space. The skinned copy is remade only
// when a bone, the renderer or the mesh changed since the last time it was asked for. A mesh
// without bone weights or bind poses, or a renderer without bones, draws the mesh as it is.
// The bounds follow the pose.
class SkinnedMeshRenderer final : public Renderer {
public:
    PLEXO_COMPONENT(SkinnedMeshRenderer, 0)
    PLEXO_SINGLE_INSTANCE()

    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    const std::shared_ptr<Mesh>& sharedMesh() const { return meshRef; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // Set with the scene: the top of the skeleton, and the bones in the order the mesh's bone
    // weights and bind poses index them.
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;

    // Writes the current pose into `out` in the renderer's own space: an object at identity
    // below the renderer's object that draws `out` matches the drawn body. `out` gets the mesh's
    // vertex count and order, texture coordinates, colours, sub-meshes and index lists, the
    // skinned positions and normals, and no skinning data; it keeps its name and stays marked
    // dynamic when it was.
    void BakeMesh(Mesh& out) const;

    // The skinned pose (or the mesh itself when there is nothing to skin).
    const Mesh* meshToDraw() const override;
    // A cube on the root bone that any pose of the mesh fits in: seen or not is known without
    // skinning.
    Bounds cullingBounds() const override;

private:
    // Skins into `skinned` unless nothing changed; false when there is nothing to skin.
    bool Skin() const;

    std::shared_ptr<Mesh> meshRef;
    mutable Mesh skinned{"Skinned"};
    mutable std::vector<Matrix4x4> lastMatrices;
    mutable const Mesh* lastSource = nullptr;
    mutable uint64_t lastSourceVersion = 0;
    mutable bool warnedBadIndex = false;
};

}  // namespace engine
