/*
 * Keeps the vertex arrays and sub-mesh index lists in memory and computes bounds and normals from
 * them. Each change to that data calls MarkChanged, which raises the version that backends compare
 * with their GPU copy. Sizes and indices are not checked on the way in, so readers such as
 * RecalculateNormals skip bad triangles and IndicesInRange lets callers test first.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> value) {
    // The bounds keep their old value until RecalculateBounds, SetBounds or a SetTriangles call
    // that asks for them.
    positions = std::move(value);
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> value) {
    normalList = std::move(value);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<Vector2> value) {
    uvList = std::move(value);
    MarkChanged();
}

void Mesh::SetColors32(std::vector<Color32> value) {
    colorList = std::move(value);
    MarkChanged();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> value) {
    weightList = std::move(value);
    MarkChanged();
}

void Mesh::SetBindposes(std::vector<Matrix4x4> value) {
    bindposeList = std::move(value);
    MarkChanged();
}

std::vector<Color> Mesh::colors() const {
    std::vector<Color> out;
    out.reserve(colorList.size());
    for (Color32 c : colorList)
        out.push_back(c.ToColor());
    return out;
}

void Mesh::SetColors(const std::vector<Color>& value) {
    std::vector<Color32> bytes;
    bytes.reserve(value.size());
    for (const Color& c : value)
        bytes.emplace_back(c);
    // Goes through the byte setter, which also marks the change; colours are held only as Color32.
    SetColors32(std::move(bytes));
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh always remains: 0 or a negative count gives 1. Shrinking drops the
    // lists at the end.
    subMeshes.resize(static_cast<size_t>(count < 1 ? 1 : count));
    MarkChanged();
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh, bool calculateBounds) {
    if (subMesh < 0) return;
    // Setting sub-mesh 3 on a mesh with one adds empty lists for 1 and 2.
    if (subMesh >= subMeshCount()) subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    // The box comes from the positions, not the indices, so the vertices must be set before this
    // call.
    if (calculateBounds) RecalculateBounds();
    MarkChanged();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // An out-of-range sub-mesh needs something that outlives the call, since a reference is
    // returned.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& list : subMeshes)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        box = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = positions.front(), hi = positions.front();
    for (const Vector3& p : positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    box.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(positions.size());
    const int count = vertexCount();
    for (const auto& list : subMeshes) {
        // One or two leftover indices at the end of a list are ignored.
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            int a = list[t], b = list[t + 1], c = list[t + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outwards.
            Vector3 n = Vector3::Cross(positions[size_t(b)] - positions[size_t(a)],
                                       positions[size_t(c)] - positions[size_t(a)]);
            // The cross product is not normalised, so larger triangles count for more:
            // right-angled legs of 2 and 2 add a vector of length 4, legs of 1 and 1 a vector of
            // length 1.
            sum[size_t(a)] += n;
            sum[size_t(b)] += n;
            sum[size_t(c)] += n;
        }
    }
    for (Vector3& n : sum)
        n = n.normalized();
    normalList = std::move(sum);
    MarkChanged();
}

void Mesh::Clear() {
    positions.clear();
    normalList.clear();
    uvList.clear();
    colorList.clear();
    weightList.clear();
    // Only the contents go; the lists stay, which preserves the sub-mesh count.
    for (auto& list : subMeshes)
        list.clear();
    box = Bounds();
    MarkChanged();
}

bool Mesh::IndicesInRange() const {
    const int count = vertexCount();
    for (const auto& list : subMeshes) {
        for (int i : list) {
            if (i < 0 || i >= count) return false;
        }
    }
    return true;
}

}  // namespace engine
