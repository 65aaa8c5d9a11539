/*
 * Generates the humanoid's skinned mesh from a table of tapered eight-sided prisms, and holds the
 * rest pose it is bound to. Builder turns each table row into two side rings and two caps, with
 * weights and a texture cell of its own. HumanoidBodyMesh runs it over the table and adds bind
 * poses computed from HumanoidRestPose, while HumanoidParts reports where each part's vertices and
 * texture cell lie. The part table and the rest pose state the same joints separately, so moving a
 * joint means changing both.
 */
#include "content/characters/HumanoidBody.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace content {

using engine::BoneWeight;
using engine::HumanBodyBones;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using B = HumanBodyBones;

namespace {

// Stands for "no bone": no parent in the rest pose, no blending in the part table.
constexpr B kNone = B::LastBone;

// A prism along a bone: from A to B, with an elliptical section of radii (along `side`, along
// the third axis) at each end, carried by `bone`; the ring at A is shared half and half with
// `blendWith` so that the joint bends smoothly.
struct PartShape {
    const char* name;
    B bone;
    B blendWith;
    // 0 for the body, 1 for the visor; it also picks the material slot.
    int subMesh;
    Vector3 a, b;
    // Must be at right angles to the line from `a` to `b`. If it were parallel, the third axis
    // would be zero and the prism would collapse flat.
    Vector3 side;
    // The radii at A must not be zero, because the side normals divide by them.
    float sideA, thirdA, sideB, thirdB;
};

// The joints in model space (rest pose): hips 0.95 m up, shoulders at 1.42 m, hip joints at
// 0.89 m, ankles at 0.07 m; arms out along X.
const PartShape kParts[] = {
    {"Hips", B::Hips, kNone, 0, {0, 0.84f, 0}, {0, 1.05f, 0}, {1, 0, 0}, 0.17f, 0.11f, 0.16f, 0.10f},
    {"Spine", B::Spine, B::Hips, 0, {0, 1.05f, 0}, {0, 1.22f, 0}, {1, 0, 0}, 0.15f, 0.10f, 0.17f, 0.11f},
    {"Chest", B::Chest, B::Spine, 0, {0, 1.22f, 0}, {0, 1.47f, 0}, {1, 0, 0}, 0.18f, 0.115f, 0.20f, 0.12f},
    {"Neck", B::Neck, B::Chest, 0, {0, 1.44f, 0}, {0, 1.57f, 0}, {1, 0, 0}, 0.05f, 0.05f, 0.045f, 0.045f},
    {"Head", B::Head, kNone, 0, {0, 1.55f, 0}, {0, 1.80f, 0}, {1, 0, 0}, 0.10f, 0.11f, 0.09f, 0.10f},
    {"LeftUpperArm",
     B::LeftUpperArm,
     kNone,
     0,
     {-0.16f, 1.42f, 0},
     {-0.47f, 1.42f, 0},
     {0, 1, 0},
     0.055f,
     0.055f,
     0.048f,
     0.048f},
    {"LeftLowerArm",
     B::LeftLowerArm,
     B::LeftUpperArm,
     0,
     {-0.47f, 1.42f, 0},
     {-0.72f, 1.42f, 0},
     {0, 1, 0},
     0.047f,
     0.047f,
     0.04f,
     0.04f},
    {"LeftHand",
     B::LeftHand,
     kNone,
     0,
     {-0.72f, 1.42f, 0},
     {-0.89f, 1.42f, 0},
     {0, 1, 0},
     0.025f,
     0.045f,
     0.02f,
     0.04f},
    {"RightUpperArm",
     B::RightUpperArm,
     kNone,
     0,
     {0.16f, 1.42f, 0},
     {0.47f, 1.42f, 0},
     {0, 1, 0},
     0.055f,
     0.055f,
     0.048f,
     0.048f},
    {"RightLowerArm",
     B::RightLowerArm,
     B::RightUpperArm,
     0,
     {0.47f, 1.42f, 0},
     {0.72f, 1.42f, 0},
     {0, 1, 0},
     0.047f,
     0.047f,
     0.04f,
     0.04f},
    {"RightHand",
     B::RightHand,
     kNone,
     0,
     {0.72f, 1.42f, 0},
     {0.89f, 1.42f, 0},
     {0, 1, 0},
     0.025f,
     0.045f,
     0.02f,
     0.04f},
    {"LeftUpperLeg",
     B::LeftUpperLeg,
     kNone,
     0,
     {-0.1f, 0.93f, 0},
     {-0.1f, 0.47f, 0},
     {1, 0, 0},
     0.075f,
     0.075f,
     0.06f,
     0.06f},
    {"LeftLowerLeg",
     B::LeftLowerLeg,
     B::LeftUpperLeg,
     0,
     {-0.1f, 0.47f, 0},
     {-0.1f, 0.07f, 0},
     {1, 0, 0},
     0.058f,
     0.058f,
     0.045f,
     0.045f},
    {"LeftFoot",
     B::LeftFoot,
     kNone,
     0,
     {-0.1f, 0.045f, -0.06f},
     {-0.1f, 0.045f, 0.2f},
     {1, 0, 0},
     0.05f,
     0.045f,
     0.045f,
     0.035f},
    {"RightUpperLeg",
     B::RightUpperLeg,
     kNone,
     0,
     {0.1f, 0.93f, 0},
     {0.1f, 0.47f, 0},
     {1, 0, 0},
     0.075f,
     0.075f,
     0.06f,
     0.06f},
    {"RightLowerLeg",
     B::RightLowerLeg,
     B::RightUpperLeg,
     0,
     {0.1f, 0.47f, 0},
     {0.1f, 0.07f, 0},
     {1, 0, 0},
     0.058f,
     0.058f,
     0.045f,
     0.045f},
    {"RightFoot",
     B::RightFoot,
     kNone,
     0,
     {0.1f, 0.045f, -0.06f},
     {0.1f, 0.045f, 0.2f},
     {1, 0, 0},
     0.05f,
     0.045f,
     0.045f,
     0.035f},
    {"Visor",
     B::Head,
     kNone,
     1,
     {0, 1.69f, 0.08f},
     {0, 1.69f, 0.125f},
     {1, 0, 0},
     0.075f,
     0.028f,
     0.07f,
     0.025f},
};

constexpr int kPartCount = static_cast<int>(std::size(kParts));
constexpr int kSides = 8;
constexpr int kColumns = 5;
constexpr int kRows = 4;
// There are 18 parts for 20 cells, so two more fit before the grid has to grow.
static_assert(kPartCount <= kColumns * kRows, "every part needs its own cell of the texture");

// Cells fill row by row, and the margin keeps neighbouring parts 0.02 apart so that filtering does
// not mix their colours. Part 7 is column 2 of row 1: its cell starts at (0.41, 0.26) and measures
// 0.18 by 0.23.
engine::Rect CellOf(int part) {
    const float w = 1.0f / kColumns, h = 1.0f / kRows, margin = 0.01f;
    return {static_cast<float>(part % kColumns) * w + margin,
            static_cast<float>(part / kColumns) * h + margin, w - 2 * margin, h - 2 * margin};
}

// Builds the mesh part by part, winding every triangle clockwise as seen from outside.
struct Builder {
    // These four lists run in parallel. Vertex is the one place that adds to them, one entry each,
    // so an index means the same vertex in all of them.
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> weights;
    // One index list for each submesh, both pointing into the same vertices.
    std::vector<int> triangles[2];

    int Vertex(Vector3 p, Vector3 n, Vector2 uv, const BoneWeight& w) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        weights.push_back(w);
        return static_cast<int>(positions.size()) - 1;
    }

    // Swaps two corners when the face points away from `outward`, so callers need not care about
    // corner order. That matters for the arms, whose axes point in opposite directions while
    // `side` stays the same.
    void Triangle(int subMesh, int i, int j, int k, Vector3 outward) {
        Vector3 n = Vector3::Cross(positions[size_t(j)] - positions[size_t(i)],
                                   positions[size_t(k)] - positions[size_t(i)]);
        if (Vector3::Dot(n, outward) < 0.0f) std::swap(j, k);
        auto& list = triangles[subMesh];
        list.insert(list.end(), {i, j, k});
    }

    // Adds 36 vertices and 32 triangles for one part. HumanoidParts relies on that vertex count
    // and on the parts being added in table order.
    void Part(const PartShape& p, const engine::Rect& cell) {
        const Vector3 axis = (p.b - p.a).normalized();
        const Vector3 s = p.side.normalized();
        const Vector3 t = Vector3::Cross(axis, s);
        BoneWeight rigid;
        rigid.boneIndex[0] = static_cast<int>(p.bone);
        rigid.weight[0] = 1.0f;
        BoneWeight joint = rigid;
        // Only the A end follows two bones, here half each; the B end stays fully on `bone`. At
        // the elbow the lower arm's first ring therefore turns half as far as the arm itself.
        if (p.blendWith != kNone) {
            joint.weight[0] = 0.5f;
            joint.boneIndex[1] = static_cast<int>(p.blendWith);
            joint.weight[1] = 0.5f;
        }
        // The sides take the lower 70 % of the cell; the two caps share the top strip.
        const float sideTop = cell.y + cell.height * 0.7f;
        const Vector2 capCentre[2] = {{cell.x + cell.width * 0.25f, cell.y + cell.height * 0.86f},
                                      {cell.x + cell.width * 0.75f, cell.y + cell.height * 0.86f}};
        // The smaller limit keeps each cap a true circle inside its half of the strip. In a 0.18
        // by 0.23 cell the height decides: about 0.030 against 0.040.
        const float capRadius = std::min(cell.width * 0.22f, cell.height * 0.13f);
        auto ring = [&](int end, int i) {
            // The half step puts flat faces, not corners, square to the two section axes: with 8
            // sides the first corner sits at 22.5 degrees.
            const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * engine::Mathf::PI / kSides;
            const float c = std::cos(angle), sn = std::sin(angle);
            const float rs = end == 0 ? p.sideA : p.sideB, rt = end == 0 ? p.thirdA : p.thirdB;
            return (end == 0 ? p.a : p.b) + s * (c * rs) + t * (sn * rt);
        };
        auto radial = [&](int i) {
            const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * engine::Mathf::PI / kSides;
            // An ellipse's normal divides by the radii where its points multiply by them. Both
            // ends use the radii at A, so the two rings share normals and the taper does not tilt
            // them.
            return (s * (std::cos(angle) / p.sideA) + t * (std::sin(angle) / p.thirdA)).normalized();
        };

        // Sides: two rings with a seam column, so the texture wraps once round the part.
        int first = static_cast<int>(positions.size());
        for (int end = 0; end < 2; ++end) {
            // Nine vertices for eight sides: the last repeats the first one's position and normal
            // but takes the right edge of the cell. Without it the last face would squeeze the
            // whole texture backwards.
            for (int i = 0; i <= kSides; ++i) {
                Vector2 uv(cell.x + cell.width * static_cast<float>(i) / kSides, end == 0 ? cell.y : sideTop);
                Vertex(ring(end, i % kSides), radial(i % kSides), uv, end == 0 ? joint : rigid);
            }
        }
        for (int i = 0; i < kSides; ++i) {
            // Ring A holds the nine vertices from `first` and ring B the next nine, so side 0
            // joins `first` and `first + 1` to `first + 9` and `first + 10`.
            int a0 = first + i, a1 = first + i + 1, b0 = first + kSides + 1 + i, b1 = b0 + 1;
            // The sum of the two corner normals points out through the middle of the face, which
            // is enough to settle the winding.
            Vector3 out = radial(i) + radial(i + 1);
            Triangle(p.subMesh, a0, b0, a1, out);
            Triangle(p.subMesh, a1, b0, b1, out);
        }
        // Caps: a fan round a centre vertex at each end.
        for (int end = 0; end < 2; ++end) {
            const Vector3 normal = end == 0 ? -axis : axis;
            const BoneWeight& w = end == 0 ? joint : rigid;
            // Caps get vertices of their own because their normals run along the axis; sharing the
            // side rings would round off the edge in the shading.
            int centre = Vertex(end == 0 ? p.a : p.b, normal, capCentre[end], w);
            for (int i = 0; i < kSides; ++i) {
                const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * engine::Mathf::PI / kSides;
                Vector2 uv = capCentre[end] + Vector2(std::cos(angle), std::sin(angle)) * capRadius;
                Vertex(ring(end, i), normal, uv, w);
            }
            // The remainder closes the fan: the eighth triangle joins the last rim vertex to the
            // first.
            for (int i = 0; i < kSides; ++i)
                Triangle(p.subMesh, centre, centre + 1 + i, centre + 1 + (i + 1) % kSides, normal);
        }
    }
};

}  // namespace

// Local offsets and rotations of the bones in the T-pose. Parents must come before children, and
// the rows must follow the order of the bone enum, because the bind poses are stored in row order
// but looked up by bone number. The hands are turned 90 degrees about Y so that their +Z points
// along the fingers. Offsets add up to the joints of the part table: the shoulder is at 0.95 +
// 0.10 + 0.17 + 0.20 = 1.42 m.
const std::array<HumanoidRestBone, engine::kHumanBoneCount>& HumanoidRestPose() {
    static const std::array<HumanoidRestBone, engine::kHumanBoneCount> bones = {{
        {B::Hips, kNone, {0, 0.95f, 0}, Quaternion::identity()},
        {B::Spine, B::Hips, {0, 0.10f, 0}, Quaternion::identity()},
        {B::Chest, B::Spine, {0, 0.17f, 0}, Quaternion::identity()},
        {B::Neck, B::Chest, {0, 0.24f, 0}, Quaternion::identity()},
        {B::Head, B::Neck, {0, 0.09f, 0}, Quaternion::identity()},
        {B::LeftUpperArm, B::Chest, {-0.19f, 0.20f, 0}, Quaternion::identity()},
        {B::LeftLowerArm, B::LeftUpperArm, {-0.28f, 0, 0}, Quaternion::identity()},
        {B::LeftHand, B::LeftLowerArm, {-0.25f, 0, 0}, Quaternion::Euler(0, -90, 0)},
        {B::RightUpperArm, B::Chest, {0.19f, 0.20f, 0}, Quaternion::identity()},
        {B::RightLowerArm, B::RightUpperArm, {0.28f, 0, 0}, Quaternion::identity()},
        {B::RightHand, B::RightLowerArm, {0.25f, 0, 0}, Quaternion::Euler(0, 90, 0)},
        {B::LeftUpperLeg, B::Hips, {-0.10f, -0.06f, 0}, Quaternion::identity()},
        {B::LeftLowerLeg, B::LeftUpperLeg, {0, -0.42f, 0}, Quaternion::identity()},
        {B::LeftFoot, B::LeftLowerLeg, {0, -0.40f, 0}, Quaternion::identity()},
        {B::RightUpperLeg, B::Hips, {0.10f, -0.06f, 0}, Quaternion::identity()},
        {B::RightLowerLeg, B::RightUpperLeg, {0, -0.42f, 0}, Quaternion::identity()},
        {B::RightFoot, B::RightLowerLeg, {0, -0.40f, 0}, Quaternion::identity()},
    }};
    return bones;
}

// Built once from the same table and CellOf as the mesh, so the ranges agree with its vertices:
// part i starts at i * 36, which puts the visor, part 17, at 612.
const std::vector<HumanoidPart>& HumanoidParts() {
    static const std::vector<HumanoidPart> parts = [] {
        std::vector<HumanoidPart> list;
        // Two side rings of nine, then two caps of a centre and eight rim vertices. Any change to
        // what Builder::Part adds has to be repeated here, or the ranges drift.
        const int perPart = 2 * (kSides + 1) + 2 * (kSides + 1);
        for (int i = 0; i < kPartCount; ++i) {
            list.push_back(
                {kParts[i].name, kParts[i].bone, kParts[i].subMesh, i * perPart, perPart, CellOf(i)});
        }
        return list;
    }();
    return parts;
}

// Built on the first call and shared from then on, so altering the returned mesh alters every
// humanoid that uses it.
std::shared_ptr<engine::Mesh> HumanoidBodyMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        Builder builder;
        for (int i = 0; i < kPartCount; ++i)
            builder.Part(kParts[i], CellOf(i));

        // Bind poses: the inverse of each bone's rest matrix in model space.
        std::array<Matrix4x4, engine::kHumanBoneCount> model;
        std::vector<Matrix4x4> bindposes;
        for (const HumanoidRestBone& rest : HumanoidRestPose()) {
            Matrix4x4 local = Matrix4x4::TRS(rest.localPosition, rest.localRotation, Vector3::one());
            // Reads the parent's finished matrix, which is why parents come first in the table.
            // For the left knee the heights add up to 0.95 - 0.06 - 0.42 = 0.47 m.
            Matrix4x4 m = rest.parent == kNone ? local : model[size_t(rest.parent)] * local;
            model[size_t(rest.bone)] = m;
            // Takes a vertex from model space into the bone's own space. In the rest pose the
            // bone's matrix cancels it exactly, so the mesh appears as modelled.
            bindposes.push_back(m.inverse());
        }

        auto m = std::make_shared<engine::Mesh>("Humanoid Body");
        m->SetVertices(std::move(builder.positions));
        m->SetNormals(std::move(builder.normals));
        m->SetUVs(std::move(builder.uvs));
        m->SetBoneWeights(std::move(builder.weights));
        m->SetBindposes(std::move(bindposes));
        // Both submeshes have to exist before their triangles are set.
        m->SetSubMeshCount(2);
        m->SetTriangles(std::move(builder.triangles[0]), 0);
        m->SetTriangles(std::move(builder.triangles[1]), 1);
        return m;
    }();
    return mesh;
}

}  // namespace content
