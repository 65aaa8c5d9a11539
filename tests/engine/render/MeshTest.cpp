/*
 * Checks the geometry of the built-in shapes and the bookkeeping of the mesh class. Front faces
 * are wound clockwise as seen from outside, and both the shape test and the normals test depend on
 * that rule. The shapes are tested by comparing the facing of each triangle with a direction known
 * to point outwards, which Outward works out from the triangle's centroid. The mesh tests build
 * small vertex lists by hand, so the expected indices, bounds and normals can be read off
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Where "outside" is for a point of each shape: away from its centre, or from its axis.
Vector3 Outward(PrimitiveType type, Vector3 p) {
    switch (type) {
        case PrimitiveType::Plane:
            return Vector3::up();
        case PrimitiveType::Quad:
            return Vector3::back();
        case PrimitiveType::Capsule:
            // Subtracts the nearest point on the segment from y = -0.5 to 0.5 that runs through
            // the capsule. For p = (0.3, 0.8, 0) that point is (0, 0.5, 0), which leaves (0.3,
            // 0.3, 0); between the ends the result is purely sideways.
            return p - Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0);
        case PrimitiveType::Cylinder:
            // The centroid of a cap triangle lies at y = 1 or -1, so outwards is along the axis. A
            // side triangle has corners at different heights, which pulls its centroid away from
            // the ends, and there the direction is radial.
            return std::fabs(p.y) > 0.999f ? Vector3(0, p.y, 0) : Vector3(p.x, 0, p.z);
        default:
            return p;
    }
}

TEST(Primitives, EachShapeHasItsSizeUnitNormalsUvsInRangeAndFrontFacesWoundClockwiseFromOutside) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    for (Case c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                   Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        auto mesh = Primitives::CreateMesh(c.type);
        const std::string name = Primitives::Name(c.type);
        EXPECT_EQ(mesh->name(), name);
        const Bounds b = mesh->bounds();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(b.size()[axis], c.size[axis], 1e-4f) << name << " axis " << axis;
        EXPECT_NEAR(b.center.magnitude(), 0.0f, 1e-4f) << name;
        const auto& v = mesh->vertices();
        ASSERT_EQ(mesh->normals().size(), v.size()) << name;
        ASSERT_EQ(mesh->uv().size(), v.size()) << name;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(mesh->normals()[i].magnitude(), 1.0f, 1e-4f) << name;
            EXPECT_TRUE(mesh->uv()[i].x >= 0 && mesh->uv()[i].x <= 1 && mesh->uv()[i].y >= 0 &&
                        mesh->uv()[i].y <= 1)
                << name;
        }
        const auto tris = mesh->triangles();
        ASSERT_EQ(tris.size() % 3, 0u);
        ASSERT_GT(tris.size(), 0u);
        EXPECT_TRUE(mesh->IndicesInRange()) << name;
        int wrong = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            Vector3 a = v[size_t(tris[t])], bb = v[size_t(tris[t + 1])], cc = v[size_t(tris[t + 2])];
            // With this winding the cross product points out of the front face: corners (0,0,0),
            // (0,1,0), (1,0,0) give (0,0,-1), towards a viewer on the -Z side.
            Vector3 facing = Vector3::Cross(bb - a, cc - a);
            // Zero counts as wrong too, so a triangle without area is reported along with those
            // that face inwards.
            if (Vector3::Dot(facing, Outward(c.type, (a + bb + cc) / 3.0f)) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name << " has triangles facing inwards";
    }
}

TEST(Primitives, TheSharedMeshIsOneMeshAShape) {
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Sphere), Primitives::SharedMesh(PrimitiveType::Sphere));
    // CreateMesh builds a new mesh, which a caller can edit without touching the shared one.
    EXPECT_NE(Primitives::CreateMesh(PrimitiveType::Sphere), Primitives::SharedMesh(PrimitiveType::Sphere));
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Plane)->vertexCount(), 121);
}

TEST(Mesh, SubMeshesKeepTheirOwnTrianglesAndTheFullListRunsInSubMeshOrder) {
    Mesh m("Figure");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    m.SetTriangles({0, 1, 2}, 0);
    // Writing submesh 2 when only submesh 0 exists raises the count to 3 and leaves submesh 1
    // present but empty.
    m.SetTriangles({2, 1, 3, 2, 3, 4}, 2);
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_TRUE(m.GetTriangles(1).empty());
    EXPECT_EQ(m.GetTriangles(2), (std::vector<int>{2, 1, 3, 2, 3, 4}));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(2, 1, 0));
    // Asking for a submesh past the end gives an empty list and no error.
    EXPECT_TRUE(m.GetTriangles(7).empty());
    EXPECT_TRUE(m.IndicesInRange());
    // There are five vertices, so 4 is the highest valid index. SetTriangles accepts the 5, and it
    // is IndicesInRange that reports it.
    m.SetTriangles({0, 1, 5}, 1);
    EXPECT_FALSE(m.IndicesInRange());
}

TEST(Mesh, RecalculatedNormalsPointOutOfClockwiseFaces) {
    Mesh m;
    // Clockwise as seen from -Z, so facing a camera that looks along +Z.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    for (Vector3 n : m.normals())
        EXPECT_EQ(n, Vector3::back());
}

TEST(Mesh, ChangesAreSeenByTheGpuCopyAndClearEmptiesTheMesh) {
    Mesh m;
    uint64_t v0 = m.contentVersion();
    m.SetVertices({{0, 0, 0}});
    // The version must change with the content, as it is how a copy held elsewhere can tell that
    // it is out of date.
    EXPECT_NE(m.contentVersion(), v0);
    m.SetColors({Color::red()});
    EXPECT_EQ(m.colors32(), std::vector<Color32>{Color32(255, 0, 0, 255)});
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(m.colors().empty());
}

}  // namespace
