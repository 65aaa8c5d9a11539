#pragma once

#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuResource.h"

namespace engine {

// The bones that move one vertex of a skinned mesh: up to four indices into the renderer's bone
// list, each with a weight (weights of unused slots are 0; the weights are used normalised).
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    constexpr bool operator==(const BoneWeight&) const = default;
};

// Triangle geometry kept readable in memory: positions, optional normals, first texture
// coordinates and colours (one of each per vertex), and one index list per sub-mesh (three
// indices a triangle, front faces wound clockwise as seen from outside). The GPU copy is made
// when it is first drawn after a change.
class Mesh final : public GpuResource {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : meshName(std::move(name)) {}
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    const std::string& name() const { return meshName; }
    void SetName(std::string value) { meshName = std::move(value); }

    int vertexCount() const { return static_cast<int>(positions.size()); }
    const std::vector<Vector3>& vertices() const { return positions; }
    void SetVertices(std::vector<Vector3> value);
    // Empty, or one a vertex; other lengths are ignored when drawing.
    const std::vector<Vector3>& normals() const { return normalList; }
    void SetNormals(std::vector<Vector3> value);
    const std::vector<Vector2>& uv() const { return uvList; }
    void SetUVs(std::vector<Vector2> value);
    const std::vector<Color32>& colors32() const { return colorList; }
    void SetColors32(std::vector<Color32> value);
    std::vector<Color> colors() const;
    void SetColors(const std::vector<Color>& value);

    // Skinning data: one BoneWeight a vertex, and for each bone the matrix from the mesh's space
    // into that bone's space in the pose the mesh was modelled in (the inverse of the bone's
    // matrix relative to the mesh's object at that time).
    const std::vector<BoneWeight>& boneWeights() const { return weightList; }
    void SetBoneWeights(std::vector<BoneWeight> value);
    const std::vector<Matrix4x4>& bindposes() const { return bindposeList; }
    void SetBindposes(std::vector<Matrix4x4> value);

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Replaces one sub-mesh's triangles (the sub-mesh count grows to include it).
    void SetTriangles(std::vector<int> indices, int subMesh = 0, bool calculateBounds = true);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Every sub-mesh's triangles, one after the other in sub-mesh order (what a triangle index of
    // a ray hit counts in).
    std::vector<int> triangles() const;

    const Bounds& bounds() const { return box; }
    void SetBounds(const Bounds& value) { box = value; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();

    // Meshes here always keep their data in memory.
    bool isReadable() const { return true; }
    // A hint that the mesh changes often (the GPU copy is updated in place).
    void MarkDynamic() { dynamic = true; }
    bool isDynamic() const { return dynamic; }
    // Removes vertices, their bone weights and the triangles (the sub-mesh count and the bind
    // poses stay).
    void Clear();

    // True when every index of every sub-mesh names a vertex.
    bool IndicesInRange() const;

private:
    std::string meshName;
    std::vector<Vector3> positions;
    std::vector<Vector3> normalList;
    std::vector<Vector2> uvList;
    std::vector<Color32> colorList;
    std::vector<BoneWeight> weightList;
    std::vector<Matrix4x4> bindposeList;
    std::vector<std::vector<int>> subMeshes{std::vector<int>()};
    Bounds box;
    bool dynamic = false;
};

}  // namespace engine
