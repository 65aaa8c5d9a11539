/*
 * Checks swept-sphere and overlap queries against shapes placed so that each expected distance,
 * contact point and normal can be worked out by hand. All tests but one loop over a table of
 * cases. An iteration creates a new TestWorld, adds named colliders through the fixture helpers,
 * runs the query and compares collider names through NameOf. The helpers and the Physics calls
 * take no world argument, so the TestWorld has to exist before shapes are added and must outlive
 * the reading of the results.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Ref;
using engine::Vector3;
using namespace physics_fixtures;

namespace {

// A null collider becomes "(none)", so an empty result shows up as a readable name mismatch
// instead of a null dereference.
std::string NameOf(const Collider* c) {
    return c ? c->gameObject()->name() : std::string("(none)");
}

// The tolerance applies to each axis separately, and the non-fatal checks let one failure report
// all three components.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(SphereCast, StopsTheSphereWhereItFirstTouchesEachKindOfShape) {
    // A sphere of radius 0.2 cast from the origin along +Z.
    struct Case {
        const char* label;
        // Deferred in a function because the colliders may only be created once the loop has made
        // that case's world.
        std::function<void()> build;
        // How far the sphere's centre travels, not the distance to the contact point: a face at z
        // = 1 gives 1 - 0.2 = 0.8.
        float distance;
        Vector3 point;
        // Unit vector from the contact point towards the sphere's centre, which on edges and
        // curved shapes differs from the reversed cast direction.
        Vector3 normal;
    };
    const Case cases[] = {
        // The camera's wall: the face 1 m away stops the sphere after 0.8 m.
        {"box face",
         [] {
             Box("Hit", {0, 0, 1.5f}, {4, 4, 1});
         },
         0.8f,
         {0, 0, 1},
         {0, 0, -1}},
        {"box face reached at its edge",
         [] {
             Box("Hit", {0.2f, 0, 3}, {0.4f, 4, 2});
         },
         // The face z = 2 spans x = 0..0.4: the sphere's front meets it right at the edge x = 0.
         1.8f,
         {0, 0, 2},
         {0, 0, -1}},
        {"box edge met by the sphere's side",
         [] {
             // The box spans x = 0.1..1.1. At contact the centre is 0.1 to the side of the edge,
             // and 0.1 / 0.2 gives the normal's x of -0.5.
             Box("Hit", {0.6f, 0, 2.5f}, {1, 4, 1});
         },
         // The vertical edge at x = 0.1, z = 2 is 0.1 off the path: 0.1^2 + d^2 = 0.2^2.
         2.0f - std::sqrt(0.03f),
         {0.1f, 0, 2.0f},
         {-0.5f, 0, -std::sqrt(0.75f)}},
        {"sphere",
         [] {
             Sphere("Hit", {0, 0, 3}, 0.5f);
         },
         2.3f,
         {0, 0, 2.5f},
         {0, 0, -1}},
        {"sphere off the axis",
         [] {
             // The normal is the centre offset divided by 0.7, and the contact point lies 0.5
             // along it from the target's centre: x = 0.5 - 0.357 = 0.143.
             Sphere("Hit", {0.5f, 0, 3}, 0.5f);
         },
         // Centres 0.7 apart at contact: offset 0.5 across, so sqrt(0.49 - 0.25) along.
         3.0f - std::sqrt(0.49f - 0.25f),
         {0.5f - 0.5f * 0.5f / 0.7f, 0, 3.0f - 0.5f * std::sqrt(0.24f) / 0.7f},
         {-0.5f / 0.7f, 0, -std::sqrt(0.24f) / 0.7f}},
        {"capsule side",
         [] {
             // Upright, the capsule shows its side at z = 4 - 0.5 = 3.5, less the cast radius 0.2.
             Capsule("Hit", {0, 0, 4}, 0.5f, 3.0f);
         },
         3.3f,
         {0, 0, 3.5f},
         {0, 0, -1}},
        {"capsule cap",
         [] {
             Capsule("Hit", {0, 0, 4}, 0.5f, 3.0f, {.rotation = engine::Quaternion::Euler(90, 0, 0)});
         },
         // Laid along Z: the cap's pole is at z = 4 - 1.5.
         2.3f,
         {0, 0, 2.5f},
         {0, 0, -1}},
        {"mesh front face",
         [] {
             // Turning the quad by -90 degrees about X points its front along -Z, towards the
             // sphere; the opposite sign would present its back, which the cast passes through.
             Mesh("Hit", {0, 0, 2}, UpFacingQuad(4), {.rotation = engine::Quaternion::Euler(-90, 0, 0)});
         },
         1.8f,
         {0, 0, 2},
         {0, 0, -1}},
        {"mesh edge",
         [] {
             // The quad's near edge is at x = 1.1 - 1 = 0.1, the same geometry as the box edge but
             // one unit further along.
             Mesh("Hit", {1.1f, 0, 3}, UpFacingQuad(2), {.rotation = engine::Quaternion::Euler(-90, 0, 0)});
         },
         3.0f - std::sqrt(0.03f),
         {0.1f, 0, 3.0f},
         {-0.5f, 0, -std::sqrt(0.75f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        c.build();
        RaycastHit hit;
        // Fatal on purpose of order: the checks below read hit, which only means something after a
        // reported hit.
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 10.0f));
        EXPECT_EQ(NameOf(hit.collider.get()), "Hit");
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
    }
}

TEST(SphereCast, MissesTheBackOfAMeshAndShapesBesideThePath) {
    struct Case {
        const char* label;
        std::function<void()> build;
    };
    const Case cases[] = {
        // Facing away from the sphere (its front looks along +Z).
        {"mesh back face",
         [] {
             Mesh("Hit", {0, 0, 2}, UpFacingQuad(4), {.rotation = engine::Quaternion::Euler(90, 0, 0)});
         }},
        {"box just beside the path",
         [] {
             // The near side is at x = 0.71 - 0.5 = 0.21, leaving a gap of 0.01 beside the
             // sphere's 0.2.
             Box("Hit", {0.71f, 0, 3}, {1, 1, 1});
         }},
        {"sphere beyond the distance",
         [] {
             // Contact would come after 12 - 1 - 0.2 = 10.8, past the limit of 10.
             Sphere("Hit", {0, 0, 12}, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        c.build();
        RaycastHit hit;
        EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 10.0f)) << hit.distance;
    }
}

TEST(SphereCast, TheClosestCastSkipsWhatTheStartSphereOverlapsAndTheAllHitsCastReportsIt) {
    TestWorld world;
    // The camera's pivot sits inside the character's head; a projectile spawns inside a hider.
    Sphere("Head", {0, 0, 0.1f}, 0.15f);
    Box("Touching", {0, -0.7f, 0}, {1, 1, 1});  // its top face is 0.2 below the centre: touching
    Box("Wall", {0, 0, 3}, {2, 2, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 10.0f));
    // Head and Touching both meet the sphere at its start, so the first reported hit is the wall,
    // whose face at z = 2.5 gives 2.5 - 0.2 = 2.3.
    EXPECT_EQ(NameOf(hit.collider.get()), "Wall");
    EXPECT_NEAR(hit.distance, 2.3f, 1e-4f);

    std::array<RaycastHit, 8> hits;
    int n = Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, hits, 10.0f);
    ASSERT_EQ(n, 3);
    // Start overlaps come first, at distance 0, in creation order.
    EXPECT_EQ(NameOf(hits[0].collider.get()), "Head");
    EXPECT_EQ(NameOf(hits[1].collider.get()), "Touching");
    // A start overlap has no swept contact, so it carries a zero point and the reversed cast
    // direction as its normal.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(hits[static_cast<size_t>(i)].distance, 0.0f);
        ExpectNear(hits[static_cast<size_t>(i)].point, {0, 0, 0});
        ExpectNear(hits[static_cast<size_t>(i)].normal, {0, 0, -1});
    }
    EXPECT_EQ(NameOf(hits[2].collider.get()), "Wall");
    EXPECT_NEAR(hits[2].distance, 2.3f, 1e-4f);

    // A buffer of one keeps the nearest.
    std::array<RaycastHit, 1> one;
    // Head and Touching tie at distance 0, and creation order decides which one fills the only
    // slot.
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, {0, 0, 1}, one, 10.0f), 1);
    EXPECT_EQ(NameOf(one[0].collider.get()), "Head");
}

TEST(SphereCast, MasksAndTriggers) {
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        // Null means that no hit is expected.
        const char* expected;
    };
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Zone"},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Wall"},
        {1 << 8, QueryTriggerInteraction::UseGlobal, "Far"},
        {1 << 3, QueryTriggerInteraction::UseGlobal, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "none");
        TestWorld world;
        // The three boxes stand one behind another on the path, so the name that comes back shows
        // which nearer ones the mask or trigger setting filtered out.
        Box("Zone", {0, 0, 2}, {2, 2, 1}, {.trigger = true});
        Box("Wall", {0, 0, 4}, {2, 2, 1});
        Box("Far", {0, 0, 6}, {2, 2, 1}, {.layer = 8});
        RaycastHit hit;
        bool found = Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 10.0f, c.mask, c.triggers);
        // Leaves before the comparison below, which cannot take a null expected name.
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(NameOf(hit.collider.get()), c.expected);
    }
}

TEST(OverlapSphere, FindsWhatTouchesTheSphereNearestFirstWithMasksAndTriggers) {
    struct Case {
        const char* label;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        size_t capacity;
        std::vector<std::string> expected;
    };
    // The radius 1.05 reaches Box at 1.0 but not Zone at 1.4. The expected names are in order of
    // distance, not just a set.
    const Case cases[] = {
        {"everything in reach",
         3.0f,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         8,
         {"Inside", "Box", "Zone", "Hider", "Floor"}},
        {"triggers ignored",
         3.0f,
         Physics::AllLayers,
         QueryTriggerInteraction::Ignore,
         8,
         {"Inside", "Box", "Hider", "Floor"}},
        {"hiders only", 3.0f, 1 << 7, QueryTriggerInteraction::Ignore, 8, {"Hider"}},
        {"a small sphere",
         1.05f,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         8,
         {"Inside", "Box"}},
        {"a full buffer keeps the nearest",
         3.0f,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         2,
         {"Inside", "Box"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        // Shapes within reach are created from farthest to nearest, the reverse of the expected
        // order, so results in creation order would fail.
        Mesh("Floor", {0, -2.5f, 0}, UpFacingQuad(10));         // 2.5 below
        Capsule("Hider", {2, 0, 0}, 0.3f, 1.8f, {.layer = 7});  // surface 1.7 away
        Sphere("Zone", {0, 0, -2}, 0.6f, {.trigger = true});    // surface 1.4 away
        Box("Box", {0, 0, 1.5f}, {1, 1, 1});                    // surface 1.0 away
        Sphere("Inside", {0.2f, 0, 0}, 0.5f);                   // holds the centre
        Box("Far", {0, 0, 8}, {1, 1, 1});                       // out of reach
        std::vector<Ref<Collider>> results(c.capacity);
        // The vector's size is the capacity; only the first n entries are read afterwards.
        int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, c.radius, results, c.mask, c.triggers);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(NameOf(results[static_cast<size_t>(i)].get()));
        EXPECT_EQ(names, c.expected);
        // The yes-or-no query has to agree with the list; each row here expects at least one
        // collider, so the answer is true throughout.
        EXPECT_EQ(Physics::CheckSphere({0, 0, 0}, c.radius, c.mask, c.triggers), !c.expected.empty());
    }
}

TEST(OverlapSphere, CheckSphereAtTheEdgeOfEachShape) {
    struct Case {
        const char* label;
        Vector3 center;
        bool touches;
    };
    // The box reaches 0.5 from its centre, so the limit facing it is z = 1.5. Diagonally, 0.75 *
    // 1.414 = 1.06 clears the radius of 1 while 0.7 * 1.414 = 0.99 does not; a box merely grown by
    // the radius would accept both. The mesh counts from below too, unlike in the cast.
    const Case cases[] = {
        {"clear of the box", {0, 0, 1.75f}, false},
        {"touching the box", {0, 0, 1.49f}, true},
        // The vertical edge at (0.5, 0.5): a distance of 0.75 or 0.7 times the square root of 2.
        {"clear of the box edge", {0.5f + 0.75f, 0, 0.5f + 0.75f}, false},
        {"at the box edge", {0.5f + 0.7f, 0, 0.5f + 0.7f}, true},
        {"above the mesh", {3, 1.1f, 3}, false},
        {"on the mesh", {3, 0.9f, 3}, true},
        {"under the mesh", {3, -0.9f, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        Box("Box", {0, 0, 0}, {1, 1, 1});
        // Its nearest corner, (2, 0, 2), is 1.06 from the centre used in "clear of the box edge",
        // so the floor cannot turn that case into a touch.
        Mesh("Floor", {3, 0, 3}, UpFacingQuad(2));
        EXPECT_EQ(Physics::CheckSphere(c.center, 1.0f, Physics::AllLayers), c.touches);
    }
}
