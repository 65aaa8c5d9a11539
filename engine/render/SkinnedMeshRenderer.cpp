/*
 * Poses a mesh on the CPU and caches the result. Skin() does the work: it builds one matrix a
 * bone, compares them and the mesh's version with those of the last run, and only on a difference
 * rewrites the private copy. Drawing and baking both go through it, so they share one cached pose,
 * held in mutable fields because those calls are const. The culling box is worked out from the
 * rest mesh and the root alone and never triggers skinning.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// m += w * n, over the 3x4 part that an affine skin matrix uses.
void AddWeighted(Matrix4x4& m, const Matrix4x4& n, float w) {
    // All four columns are summed, translation included, but only the top three rows; the bottom
    // row keeps what the caller put there.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r)
            m.m[c][r] += n.m[c][r] * w;
    }
}

}  // namespace

// The mesh itself is shared, but the skinned copy and the cache fields start fresh, so the new
// renderer skins for itself on first use.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), rootBone(other.rootBone), bones(other.bones), meshRef(other.meshRef) {}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    meshRef = std::move(mesh);
    // Dropping the remembered pointer forces a full rebuild. Comparing addresses alone would not
    // be enough, since a new mesh can be allocated where a freed one was.
    lastSource = nullptr;
    lastMatrices.clear();
}

bool SkinnedMeshRenderer::Skin() const {
    const Mesh* source = meshRef.get();
    if (!source || bones.empty() || source->bindposes().empty() ||
        source->boneWeights().size() != source->vertices().size())
        return false;

    // Each bone's skin matrix: mesh space -> bone space at bind time -> world now -> renderer space.
    Transform* self = transform();
    const Matrix4x4 worldToRenderer = self ? self->worldToLocalMatrix() : Matrix4x4::identity();
    const auto& bindposes = source->bindposes();
    std::vector<Matrix4x4> matrices(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* bone = bones[i].get();
        const Matrix4x4 bind = i < bindposes.size() ? bindposes[i] : Matrix4x4::identity();
        // Read the product from right to left. With the renderer at the origin and a bone bound at
        // x = 5 and now at x = 7, a vertex at x = 6 becomes 1 in bone space and then 8. A missing
        // bone gets identity, which leaves its vertices at their rest place.
        matrices[i] = bone ? worldToRenderer * bone->localToWorldMatrix() * bind : Matrix4x4::identity();
    }

    const bool sourceChanged = lastSource != source || lastSourceVersion != source->contentVersion();
    if (!sourceChanged && matrices == lastMatrices) return true;
    // The full copy brings over index lists, texture coordinates and the rest, and is needed only
    // when the mesh changed; a new pose alone overwrites just positions and normals below. Weights
    // and bind poses are dropped because the copy's vertices are already posed.
    if (sourceChanged) {
        std::string keep = skinned.name();
        skinned = *source;
        skinned.SetName(std::move(keep));
        skinned.SetBoneWeights({});
        skinned.SetBindposes({});
        skinned.MarkDynamic();
        lastSource = source;
        lastSourceVersion = source->contentVersion();
    }
    lastMatrices = std::move(matrices);

    const auto& positions = source->vertices();
    const auto& normals = source->normals();
    const auto& weights = source->boneWeights();
    // Normals are skinned only when there is one for each vertex, since the loop indexes both
    // arrays with v.
    const bool hasNormals = normals.size() == positions.size();
    const int boneCount = static_cast<int>(lastMatrices.size());
    std::vector<Vector3> outPositions(positions.size());
    std::vector<Vector3> outNormals(hasNormals ? positions.size() : 0);
    for (size_t v = 0; v < positions.size(); ++v) {
        const BoneWeight& bw = weights[v];
        Matrix4x4 m = Matrix4x4::zero();
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float w = bw.weight[k];
            // Written as a negated test so that a NaN weight is skipped along with zero and
            // negative ones.
            if (!(w > 0.0f)) continue;
            const int b = bw.boneIndex[k];
            if (b < 0 || b >= boneCount) {
                // Warns once per renderer, not per vertex or frame. The influence is dropped and
                // left out of the total, so the remaining bones share its part.
                if (!warnedBadIndex) {
                    warnedBadIndex = true;
                    Log::Warning("SkinnedMeshRenderer: the mesh \"" + source->name() +
                                     "\" weighs vertices to bone " + std::to_string(b) +
                                     ", which the renderer does not have (it has " +
                                     std::to_string(boneCount) + ").",
                                 this);
                }
                continue;
            }
            AddWeighted(m, lastMatrices[size_t(b)], w);
            total += w;
        }
        if (!(total > 0.0f)) {
            // A vertex no bone holds stays where the mesh has it.
            outPositions[v] = positions[v];
            if (hasNormals) outNormals[v] = normals[v];
            continue;
        }
        // Makes up for weights that do not sum to 1: with 0.5 and 0.3 the total is 0.8 and inv is
        // 1.25, so the bones count as 0.625 and 0.375. Normals need no such factor because they
        // are normalized.
        const float inv = 1.0f / total;
        outPositions[v] = m.MultiplyPoint3x4(positions[v]) * inv;
        if (hasNormals) outNormals[v] = m.MultiplyVector(normals[v]).normalized();
    }
    skinned.SetVertices(std::move(outPositions));
    if (hasNormals) skinned.SetNormals(std::move(outNormals));
    // The copied box is that of the rest mesh, so it has to be found again from the posed
    // vertices.
    skinned.RecalculateBounds();
    return true;
}

// The skinned mesh is this renderer's own buffer, and a later call overwrites it once the pose has
// changed.
const Mesh* SkinnedMeshRenderer::meshToDraw() const {
    if (Skin()) return &skinned;
    return meshRef.get();
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // Name and dynamic mark are read before the assignment below replaces them, and put back at
    // the end.
    std::string keep = out.name();
    const bool dynamic = out.isDynamic();
    if (!meshRef) {
        out.Clear();
    } else {
        // Starting from the rest mesh means `out` is already complete when Skin() finds nothing to
        // skin.
        out = *meshRef;
        out.SetBoneWeights({});
        out.SetBindposes({});
        if (Skin()) {
            out.SetVertices(skinned.vertices());
            out.SetNormals(skinned.normals());
            out.SetBounds(skinned.bounds());
        }
    }
    out.SetName(std::move(keep));
    if (dynamic) out.MarkDynamic();
}

Bounds SkinnedMeshRenderer::cullingBounds() const {
    if (!meshRef || bones.empty()) return bounds();
    // Around the root: as far as the rest mesh's centre lies from it, plus twice the rest box's
    // half-diagonal, so that a limb stretched or swung anywhere around the root stays inside.
    const Bounds rest = meshRef->bounds();
    const Transform* root = rootBone.get();
    if (!root) root = transform();
    const Vector3 rootWorld = root->position();
    // The rest box is in mesh space, so the root is brought there to measure the distance, which
    // the scale then turns back into world units.
    const Vector3 rootLocal = transform()->InverseTransformPoint(rootWorld);
    const Vector3 scale = transform()->lossyScale();
    // The largest axis covers uneven scales, and fabs covers mirrored ones: (1, -3, 2) gives 3.
    const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // With the centre 1 from the root, a half-diagonal of 2 and a scale of 3, this is (1 + 4) * 3
    // = 15 each way.
    const float radius = ((rest.center - rootLocal).magnitude() + 2.0f * rest.extents.magnitude()) * grow;
    Bounds box;
    box.center = rootWorld;
    box.extents = Vector3(radius, radius, radius);
    return box;
}

}  // namespace engine
