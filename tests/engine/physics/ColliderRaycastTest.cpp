#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector2;
using engine::Vector3;
using namespace physics_fixtures;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The quad of UpFacingQuad(4) turned a quarter about Y and scaled by one half across: its local
// point (x, 0, z) lands at (x0 + z / 2, 1, -x / 2).
engine::MeshCollider* TurnedQuad(Vector3 position) {
    auto* mesh = Mesh("Paint Surface", position, UpFacingQuad(4),
                      {.layer = 2, .rotation = Quaternion::Euler(0, 90, 0)});
    mesh->transform()->SetLocalScale({0.5f, 1, 0.5f});
    return mesh;
}

}  // namespace

TEST(ColliderRaycast, GivesTheTriangleBarycentricAndTextureCoordinateOfAMeshHit) {
    struct Case {
        const char* label;
        Vector3 localPoint;
        int triangle;
        Vector3 barycentric;  // weights of indices[3t], [3t + 1], [3t + 2]
        Vector2 uv;
    };
    // Triangle 0 is (v0, v1, v2) = (-2,-2), (-2,2), (2,2) in (x, z); triangle 1 is (v0, v2, v3).
    const Case cases[] = {
        {"first triangle", {-1, 0, 1.5f}, 0, {0.125f, 0.625f, 0.25f}, {0.25f, 0.875f}},
        {"second triangle", {1, 0, -1.5f}, 1, {0.25f, 0.125f, 0.625f}, {0.75f, 0.125f}},
        {"near the second vertex", {-1.9f, 0, 1.9f}, 0, {0.025f, 0.95f, 0.025f}, {0.025f, 0.975f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        auto* mesh = TurnedQuad({10, 1, 0});
        Vector3 target(10 + c.localPoint.z * 0.5f, 1, -c.localPoint.x * 0.5f);
        RaycastHit hit;
        ASSERT_TRUE(mesh->Raycast(Ray(target + Vector3(0, 4, 0), {0, -1, 0}), hit, 10.0f));
        EXPECT_EQ(hit.collider.get(), mesh);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        ExpectNear(hit.barycentricCoordinate, c.barycentric);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f);
        ExpectNear(hit.point, target);
        ExpectNear(hit.normal, {0, 1, 0});
        EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    }
}

TEST(ColliderRaycast, UsesTheTransformAsItIsAtTheCall) {
    TestWorld world;
    auto* mesh = TurnedQuad({10, 1, 0});
    RaycastHit hit;
    Ray down({10.75f, 5, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(mesh->Raycast(down, hit, 10.0f));

    // Moved with no step in between: the ray sees the new place at once.
    mesh->transform()->SetPosition({20, 1, 0});
    EXPECT_FALSE(mesh->Raycast(down, hit, 10.0f));
    ASSERT_TRUE(mesh->Raycast(Ray({20.75f, 5, 0.5f}, {0, -1, 0}), hit, 10.0f));
    EXPECT_EQ(hit.triangleIndex, 0);
    ExpectNear(hit.barycentricCoordinate, {0.125f, 0.625f, 0.25f});

    // Too short, from behind, or with the collider off: nothing.
    EXPECT_FALSE(mesh->Raycast(Ray({20.75f, 5, 0.5f}, {0, -1, 0}), hit, 3.9f));
    EXPECT_FALSE(mesh->Raycast(Ray({20.75f, -3, 0.5f}, {0, 1, 0}), hit, 10.0f));
    mesh->enabled = false;
    EXPECT_FALSE(mesh->Raycast(Ray({20.75f, 5, 0.5f}, {0, -1, 0}), hit, 10.0f));
}

TEST(ColliderRaycast, AMeshCanBeClearedAndSetAgainAtRunTime) {
    TestWorld world;
    auto* mesh = TurnedQuad({0, 1, 0});
    Ray down({0.75f, 5, 0.5f}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(mesh->Raycast(down, hit, 10.0f));
    ASSERT_TRUE(Physics::Raycast(down, hit, 10.0f, Physics::AllLayers));

    mesh->SetSharedMesh(nullptr);
    EXPECT_EQ(mesh->sharedMesh(), nullptr);
    EXPECT_FALSE(mesh->Raycast(down, hit, 10.0f));
    EXPECT_FALSE(Physics::Raycast(down, hit, 10.0f, Physics::AllLayers));

    // A mesh shifted up by one: the same ray now stops a metre sooner.
    engine::PhysicsMesh raised = UpFacingQuad(4);
    for (auto& v : raised.vertices)
        v.y += 1.0f;
    mesh->SetSharedMesh(raised);
    raised.vertices.clear();  // the collider kept its own copy
    ASSERT_TRUE(mesh->Raycast(down, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(down, hit, 10.0f, Physics::AllLayers));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
}

TEST(ColliderRaycast, AMeshWithABadIndexIsRefusedWithAnError) {
    TestWorld world;
    engine::PhysicsMesh broken = UpFacingQuad(2);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    broken.indices.push_back(9);
    auto* mesh = Mesh("Broken", {0, 0, 0}, broken);
    EXPECT_EQ(mesh->sharedMesh(), nullptr);
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{
                  "The mesh given to the mesh collider has a triangle index outside its vertex "
                  "list; the collider keeps no mesh."});
    RaycastHit hit;
    EXPECT_FALSE(mesh->Raycast(Ray({0, 3, 0}, {0, -1, 0}), hit, 10.0f));
}

TEST(ColliderRaycast, PrimitivesReportNoTriangle) {
    TestWorld world;
    auto* box = Box("Box", {0, 0, 0}, {2, 2, 2}, {.rotation = Quaternion::Euler(0, 45, 0)});
    RaycastHit hit;
    ASSERT_TRUE(box->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 10.0f));
    EXPECT_EQ(hit.triangleIndex, -1);
    // Turned 45 degrees: the ray meets the vertical edge at sqrt(2) from the centre.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-5f);
    EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10.0f));  // from inside
}
