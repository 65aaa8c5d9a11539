#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::CharacterController;
using engine::CollisionFlags;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Vector3;
using namespace physics_fixtures;

namespace {

// The controller stands skinWidth above what it stands on (within the sweep's contact gap).
constexpr float kSkin = 0.08f;
constexpr float kGap = 2e-3f;

// A 2 m capsule of radius 0.5 whose feet are at the object's position.
CharacterController* Character(Vector3 feet, int layer = 0) {
    GameObject* go = Place("Player", feet, {.layer = layer});
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    return cc;
}

void Floor() {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
}

// A ramp of mesh triangles rising at `degrees` along +Z from z = 1, `rise` metres high.
void Ramp(float degrees, float rise) {
    float run = rise / std::tan(degrees * 3.14159265f / 180.0f);
    engine::PhysicsMesh mesh;
    mesh.vertices = {{-3, 0, 1}, {-3, rise, 1 + run}, {3, rise, 1 + run}, {3, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    Mesh("Ramp", {0, 0, 0}, mesh);
}

float FeetY(CharacterController* cc) {
    return cc->transform()->position().y;
}

// Walks in `steps` moves of `stride` along `direction`, with a little gravity, as a game does.
CollisionFlags Walk(CharacterController* cc, Vector3 direction, float stride, int steps) {
    CollisionFlags all = CollisionFlags::None;
    for (int i = 0; i < steps; ++i)
        all |= cc->Move(direction * stride + Vector3(0, -0.02f, 0));
    return all;
}

}  // namespace

TEST(CharacterController, LandsOnTheFloorSkinWidthAboveItAndIsGrounded) {
    TestWorld world;
    Floor();
    auto* cc = Character({0, 0.6f, 0});
    EXPECT_FALSE(cc->isGrounded());
    CollisionFlags flags = cc->Move({0, -1, 0});
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);
    EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);

    // Standing still with gravity pressing down keeps it there.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(HasFlag(cc->Move({0, -0.05f, 0}), CollisionFlags::Below));
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);

    // Moves shorter than the minimum move distance are ignored.
    cc->SetMinMoveDistance(0.01f);
    EXPECT_EQ(cc->Move({0.005f, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(cc->transform()->position().x, 0.0f, 1e-6f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
    TestWorld world;
    Floor();
    Box("Wall", {0, 1, 2}, {10, 2, 1});  // its face is at z = 1.5
    auto* cc = Character({0, kSkin, 0});
    CollisionFlags flags = cc->Move({0, 0, 3});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_NEAR(cc->transform()->position().z, 1.5f - 0.5f - kSkin, kGap);

    // Pushed diagonally into the wall it keeps the part along the wall.
    flags = cc->Move({1, 0, 1});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_NEAR(cc->transform()->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(cc->transform()->position().z, 1.5f - 0.5f - kSkin, kGap);
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);
}

TEST(CharacterController, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {0.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TestWorld world;
        Floor();
        Box("Step", {0, c.height * 0.5f, 3}, {6, c.height, 2});  // from z = 2 to 4
        auto* cc = Character({0, kSkin, 0});
        ASSERT_FLOAT_EQ(cc->stepOffset(), 0.3f);
        cc->Move({0, -0.1f, 0});
        CollisionFlags all = Walk(cc, {0, 0, 1}, 0.1f, 25);
        if (c.climbs) {
            EXPECT_NEAR(FeetY(cc), c.height + kSkin, kGap);
            EXPECT_NEAR(cc->transform()->position().z, 2.5f, 0.01f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            // Held at the step's face (or, for a low one, its top edge) a skin away, feet on the floor.
            EXPECT_TRUE(HasFlag(all, CollisionFlags::Sides));
            EXPECT_NEAR(FeetY(cc), kSkin, kGap);
            EXPECT_GT(cc->transform()->position().z, 2.0f - 0.5f - kSkin - kGap);
            EXPECT_LT(cc->transform()->position().z, 1.46f);
        }
    }
}

TEST(CharacterController, WalksUpSlopesWithinItsLimitAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20.0f, true}, {35.0f, true}, {60.0f, false}, {75.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TestWorld world;
        Floor();
        Ramp(c.degrees, 3.0f);
        auto* cc = Character({0, kSkin, 0});
        cc->Move({0, -0.1f, 0});
        CollisionFlags all = Walk(cc, {0, 0, 1}, 0.05f, 60);
        float z = cc->transform()->position().z;
        if (c.climbs) {
            // On the ramp: the skin-wide lower cap rests on the plane, its centre 0.58 / cos(slope)
            // above the surface under it.
            float radians = c.degrees * 3.14159265f / 180.0f;
            float surface = (z - 1.0f) * std::tan(radians);
            EXPECT_GT(FeetY(cc), 0.5f);
            EXPECT_NEAR(FeetY(cc), surface + (0.5f + kSkin) / std::cos(radians) - 0.5f, 0.01f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_TRUE(HasFlag(all, CollisionFlags::Sides));
            EXPECT_LT(FeetY(cc), 0.35f);
            EXPECT_LT(z, 1.2f);
        }
    }
}

TEST(CharacterController, IsGroundedAfterAHorizontalMoveThatEndsOnGround) {
    TestWorld world;
    Box("Ledge", {0, -0.5f, 0}, {4, 1, 4});  // ends at x = 2
    Box("Below", {0, -5.5f, 0}, {40, 1, 40});
    auto* cc = Character({0, kSkin, -1});
    // A purely horizontal first move finds the ground by its step-down pass.
    CollisionFlags flags = cc->Move({0.1f, 0, 0});
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);

    // Over the edge the capsule rolls off it; past it nothing lies within the step offset below:
    // not grounded, and horizontal moves keep their height.
    for (int i = 0; i < 30; ++i)
        cc->Move({0.1f, 0, 0});
    EXPECT_FALSE(cc->isGrounded());
    float y = FeetY(cc);
    EXPECT_GT(y, -0.6f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cc->Move({0.1f, 0, 0}), CollisionFlags::None);
    EXPECT_FLOAT_EQ(FeetY(cc), y);
    EXPECT_GT(cc->transform()->position().x, 3.4f);
}

TEST(CharacterController, WalksDownAGentleRampStayingGrounded) {
    TestWorld world;
    Floor();
    Ramp(15.0f, 1.0f);
    auto* cc = Character({0, 1.2f, 4.5f});  // above the top of the ramp (z = 1 + 3.73)
    cc->Move({0, -1, 0});
    ASSERT_TRUE(cc->isGrounded());
    for (int i = 0; i < 30; ++i) {
        cc->Move({0, 0, -0.1f});  // horizontal only
        EXPECT_TRUE(cc->isGrounded()) << i;
    }
    EXPECT_LT(FeetY(cc), 0.5f);
}

TEST(CharacterController, ReportsCeilingsAboveAndGroundBelow) {
    TestWorld world;
    Floor();
    Box("Ceiling", {0, 3.0f, 0}, {10, 1, 10});  // its underside is at y = 2.5
    auto* cc = Character({0, kSkin, 0});
    CollisionFlags flags = cc->Move({0, 1, 0});
    EXPECT_EQ(flags, CollisionFlags::Above);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(FeetY(cc) + 2.0f, 2.5f - kSkin, kGap);
    flags = cc->Move({0, -2, 0});
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);
}

TEST(CharacterController, RecoversFromOverlapWhenItsCapsuleGrows) {
    TestWorld world;
    Floor();
    auto* cc = Character({0, kSkin, 0});
    cc->SetHeight(1.0f);
    cc->SetCenter({0, 0.5f, 0});
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);

    // Standing up around the same centre pushes the capsule's bottom half a metre into the floor.
    cc->SetHeight(2.0f);
    cc->Move({0, -0.01f, 0});
    EXPECT_NEAR(FeetY(cc) + 0.5f - 1.0f, kSkin, 0.01f);
    EXPECT_TRUE(cc->isGrounded());

    // A wider capsule next to a wall is pushed away from it.
    Box("Wall", {1.2f, 1, 0}, {1, 2, 4});  // face at x = 0.7
    cc->SetRadius(0.9f);
    cc->Move({0, -0.01f, 0});
    EXPECT_LE(cc->transform()->position().x, 0.7f - 0.9f - kSkin + 0.01f);
}

TEST(CharacterController, IgnoresItsOwnHierarchyAndFollowsTheLayerMatrix) {
    TestWorld world;
    Floor();
    auto* cc = Character({0, kSkin, 0}, 8);
    // A prop carried by the character overlaps its capsule; a glass wall on a layer it passes.
    Box("Carried", {0, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, {.parent = cc->transform()});
    Box("Glass", {0, 1, 2}, {10, 2, 0.5f}, {.layer = 9});
    Physics::IgnoreLayerCollision(8, 9);
    CollisionFlags flags = cc->Move({0, 0, 4});
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_NEAR(cc->transform()->position().z, 4.0f, 1e-3f);
}

TEST(CharacterController, IsAColliderOnItsObjectsLayer) {
    TestWorld world;
    Floor();
    auto* cc = Character({0, kSkin, 0}, 7);
    EXPECT_EQ(cc->gameObject()->GetComponent<engine::Collider>(), cc);
    engine::Bounds b = cc->bounds();
    EXPECT_NEAR(b.center.y, kSkin + 1.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);

    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.0f, 1 << 7));
    EXPECT_EQ(hit.collider.get(), cc);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.0f, 1 << 8));
}

TEST(CharacterController, DisabledItCollidesWithNothingAndItsTransformCanBeSet) {
    TestWorld world;
    Floor();
    auto* cc = Character({0, kSkin, 0});
    cc->enabled = false;
    EXPECT_EQ(cc->Move({0, -1, 0}), CollisionFlags::None);
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"CharacterController.Move called on inactive controller"});
    EXPECT_NEAR(FeetY(cc), kSkin, 1e-6f);
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.0f));

    cc->transform()->SetPosition({5, 3, 5});
    cc->enabled = true;
    cc->Move({0, -5, 0});
    EXPECT_NEAR(cc->transform()->position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(FeetY(cc), kSkin, kGap);
}

TEST(CharacterController, VelocityIsTheLastMoveOverTheFrameTime) {
    TestWorld world;  // 1/60 s a frame
    Floor();
    auto* cc = Character({0, kSkin, 0});
    world.Step();
    cc->Move({0.1f, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 6.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 0.1f);
}

// Characters move one after another in a frame: each move collides with where the others are now,
// whether they got there by their own move or had their transform set.
TEST(CharacterController, CollidesWithWhereAnotherCharacterIsNowAfterItMoved) {
    TestWorld world;
    Floor();
    auto* a = Character({0, kSkin, 0});
    auto* b = Character({0, kSkin, 3});
    // Centre distance when the two touch: b's capsule and a's capsule with its skin.
    const float touching = 0.5f + 0.5f + kSkin;

    EXPECT_FALSE(HasFlag(b->Move({0, -0.02f, 2}), CollisionFlags::Sides));
    EXPECT_NEAR(b->transform()->position().z, 5.0f, 1e-4f);
    EXPECT_TRUE(HasFlag(a->Move({0, -0.02f, 10}), CollisionFlags::Sides));
    EXPECT_NEAR(a->transform()->position().z, 5.0f - touching, kGap);

    b->transform()->SetPosition({0, kSkin, -2});
    EXPECT_TRUE(HasFlag(a->Move({0, -0.02f, -10}), CollisionFlags::Sides));
    EXPECT_NEAR(a->transform()->position().z, -2.0f + touching, kGap);

    // And back the other way: b walks into a where a stopped.
    EXPECT_TRUE(HasFlag(b->Move({0, -0.02f, 10}), CollisionFlags::Sides));
    EXPECT_NEAR(b->transform()->position().z, a->transform()->position().z - touching, kGap);
}
