/*
 * Pins down what ray queries report: which collider, at what distance, in what order and after
 * which changes. Where the rows of a table are independent, a new world is built for each row. The
 * last two tests keep one world and run their rows in order, so a row starts from the state the
 * row above left and can't be moved or dropped alone. Changes are followed directly by a query,
 * with no simulation step between them except in the row that destroys an object.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;
using namespace physics_fixtures;

namespace {

// Objects take a layer number, queries take a mask of bits. Layer(8) is 256, and Layer(8) |
// Layer(9) is 768. Passing the bare number 8 as a mask would select layer 3 instead.
constexpr int Layer(int n) {
    return 1 << n;
}

// A hit without a collider gets a printable name, so a failed expectation can show it without
// following a null pointer.
std::string NameOf(const RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject()->name() : std::string("(none)");
}

// Along +Z from the origin: an "Ignore Raycast" marker, a trigger zone, a wall, a ball and a
// pillar, each on its own layer but the zone and the wall.
void BuildCorridor() {
    // The expected distances are centre minus half depth or radius: marker 1 - 0.1 = 0.9, zone 3 -
    // 0.5 = 2.5, wall 5 - 0.25 = 4.75, ball 10 - 1 = 9, pillar 15 - 0.5 = 14.5. Moving or resizing
    // anything here changes the table in the mask test.
    Box("Marker", {0, 0, 1}, {1, 1, 0.2f}, {.layer = 2});
    Box("Zone", {0, 0, 3}, {4, 4, 1}, {.trigger = true});
    Box("Wall", {0, 0, 5}, {4, 4, 0.5f});
    Sphere("Ball", {0, 0, 10}, 1.0f, {.layer = 8});
    Capsule("Pillar", {0, 0, 15}, 0.5f, 3.0f, {.layer = 9});
}

}  // namespace

TEST(Raycast, MasksAndTheTriggerRuleChooseWhatTheRayMeets) {
    struct Case {
        const char* label;
        int mask;
        QueryTriggerInteraction triggers;
        // Matters only in rows that say UseGlobal. The rows with Ignore and with Collide "asked
        // for" set it the opposite way, to show that the query's own choice wins.
        bool globalTriggers;
        // The limit is inclusive: 4.75 reaches the wall's face and 4.7 does not. The sizes
        // involved are exact in binary, so the equal case does not hang on rounding.
        float maxDistance;
        const char* expected;  // nullptr: a miss
        float distance;
    };
    const Case cases[] = {
        {"default mask, global rule on", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         true, 100, "Zone", 2.5f},
        {"all layers meet the marker", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, 100,
         "Marker", 0.9f},
        {"triggers ignored", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 100,
         "Wall", 4.75f},
        {"triggers asked for", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false, 100,
         "Zone", 2.5f},
        {"global rule off", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, 100,
         "Wall", 4.75f},
        {"layer 8 only", Layer(8), QueryTriggerInteraction::UseGlobal, true, 100, "Ball", 9.0f},
        {"layer 9 only", Layer(9), QueryTriggerInteraction::UseGlobal, true, 100, "Pillar", 14.5f},
        {"layers 8 and 9", Layer(8) | Layer(9), QueryTriggerInteraction::UseGlobal, true, 100, "Ball", 9.0f},
        {"an empty layer", Layer(3), QueryTriggerInteraction::UseGlobal, true, 100, nullptr, 0},
        {"too short to reach the wall", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true,
         4.7f, nullptr, 0},
        {"just long enough", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 4.75f,
         "Wall", 4.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        BuildCorridor();
        // Set in every row, whether true or false, so no row relies on a value left by an earlier
        // one.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        bool found =
            Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, c.maxDistance, c.mask, c.triggers);
        // The overload that fills no hit must agree with the one that does.
        EXPECT_EQ(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), c.maxDistance, c.mask, c.triggers),
                  found);
        if (!c.expected) {
            EXPECT_FALSE(found) << NameOf(hit);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(NameOf(hit), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        // The ray starts at z 0 with a unit direction along +Z, so the hit point's z equals the
        // distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-5f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
        // The corridor holds no mesh, and -1 stands for no triangle; the mesh test expects 0 or
        // more.
        EXPECT_EQ(hit.triangleIndex, -1);
    }
}

// The wall's front face is at 6 - 1 = 5 in all rows, so a smaller distance means the shell around
// the origin was reported.
TEST(Raycast, NeverReportsAColliderThatContainsItsOrigin) {
    // A probe that starts inside the character's own capsule (or any solid) sees what lies beyond.
    struct Case {
        const char* label;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"box",
         [] {
             Box("Shell", {0, 0, 0}, {2, 2, 2});
         }},
        {"sphere",
         [] {
             // Off centre on purpose: the sphere spans z -0.5 to 1.5, so the origin is inside and
             // the ray leaves through the far side at 1.5, which must not count either.
             Sphere("Shell", {0, 0, 0.5f}, 1.0f);
         }},
        {"capsule",
         [] {
             Capsule("Shell", {0, 0.5f, 0}, 0.5f, 2.0f);
         }},
        {"character controller",
         [] {
             // The object stands at y -1 and the centre offset of 1 lifts the controller's shape
             // back around the origin.
             auto* cc = Place("Shell", {0, -1, 0}, {})->AddComponent<engine::CharacterController>();
             cc->SetCenter({0, 1, 0});
         }},
        {"origin on the surface",
         [] {
             // The box spans z -2 to 0, so the ray starts exactly on its face and points away from
             // it. A hit at distance 0 would be wrong.
             Box("Shell", {0, 0, -1}, {2, 2, 2});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        c.build();
        Box("Wall", {0, 0, 6}, {4, 4, 2});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
        EXPECT_EQ(NameOf(hit), "Wall");
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);

        // There is room for four hits, so a count of one shows that the shell was skipped and not
        // cut off by a full buffer.
        std::array<RaycastHit, 4> all;
        int n = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), all);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(NameOf(all[0]), "Wall");
    }
}

TEST(Raycast, MeetsOnlyTheFrontFacesOfAMeshCollider) {
    struct Case {
        const char* label;
        Vector3 origin;
        Vector3 direction;
        bool hit;
    };
    // The quad spans -2 to 2 in X and Z. The slanted rays, whose directions are not unit length,
    // arrive at (0, 0, 0), on the diagonal the two triangles share, so the seam must not let a ray
    // through. The upright rays at (0.2, 0.1) land beside that diagonal.
    const Case cases[] = {
        {"from above, down onto the front", {0.2f, 3, 0.1f}, {0, -1, 0}, true},
        {"slanted onto the front", {-2, 2, 0}, {1, -1, 0}, true},
        {"from below, up onto the back", {0.2f, -3, 0.1f}, {0, 1, 0}, false},
        {"slanted onto the back", {-2, -2, 0}, {1, 1, 0}, false},
        {"beside the mesh", {5, 3, 0}, {0, -1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        Mesh("Floor", {0, 0, 0}, UpFacingQuad(4));
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit);
        EXPECT_EQ(found, c.hit);
        if (found) {
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
            // Which of the two triangles is named is left open, because a hit on the shared edge
            // belongs to both.
            EXPECT_GE(hit.triangleIndex, 0);
        }
    }
}

TEST(Raycast, AllHitsReportEachColliderOnceNearestFirstInAStableOrder) {
    TestWorld world;
    // The mesh holds two stacked floors: the ray crosses both, the collider is reported once, at
    // the upper one. Two boxes share a front face: the one made first comes first.
    engine::PhysicsMesh twoFloors = UpFacingQuad(4);
    engine::PhysicsMesh lower = UpFacingQuad(4);
    for (auto& v : lower.vertices)
        twoFloors.vertices.push_back(v + Vector3(0, -2, 0));
    // The upper floor already owns vertices 0 to 3, so the lower one's indices move up by four: 0,
    // 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    for (int i : lower.indices)
        twoFloors.indices.push_back(i + 4);
    // The floors lie at y 5 and 3, which is 5 and 7 along the ray from y 10. Only the 5 may
    // appear.
    Mesh("Floors", {0, 5, 0}, twoFloors);
    // The box named "Second" is made before the one named "First", so ordering a tie by name would
    // fail here. Both tops are at y 0.5, hence the equal distance of 9.5.
    Box("Second", {0, 0, 0}, {1, 1, 1});
    Box("First", {0, 0, 0}, {2, 1, 2});
    Box("Deep", {0, -5, 0}, {1, 1, 1});

    std::array<RaycastHit, 8> hits;
    int n = Physics::RaycastAll(Ray({0, 10, 0}, {0, -1, 0}), hits);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(NameOf(hits[0]), "Floors");
    EXPECT_NEAR(hits[0].distance, 5.0f, 1e-5f);
    EXPECT_EQ(NameOf(hits[1]), "Second");
    EXPECT_EQ(NameOf(hits[2]), "First");
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-5f);
    EXPECT_EQ(NameOf(hits[3]), "Deep");

    // The same query again gives the same order.
    std::array<RaycastHit, 8> again;
    // The other entry point must give the same count and order as RaycastAll. The count is
    // asserted so that the loop compares only entries that were filled.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 10, 0}, {0, -1, 0}), again), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(NameOf(again[static_cast<size_t>(i)]), NameOf(hits[static_cast<size_t>(i)]));
}

TEST(Raycast, AFullBufferKeepsTheNearestHits) {
    struct Case {
        size_t capacity;
        std::vector<std::string> expected;
    };
    // With room for one, the answer is A, although it is made fourth: stopping at the first hits
    // found would not pass. Zero capacity gives no hits, and a capacity of 6 leaves one entry
    // unused.
    const Case cases[] = {
        {0, {}}, {1, {"A"}}, {2, {"A", "B"}}, {4, {"A", "B", "C", "D"}}, {6, {"A", "B", "C", "D", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        TestWorld world;
        // Made out of order, so that creation order cannot pass for distance order.
        Box("D", {0, 0, 8}, {1, 1, 1});
        Box("B", {0, 0, 4}, {1, 1, 1});
        Box("E", {0, 0, 10}, {1, 1, 1});
        Box("A", {0, 0, 2}, {1, 1, 1});
        Box("C", {0, 0, 6}, {1, 1, 1});
        std::vector<RaycastHit> buffer(c.capacity);
        // The result counts the hits written, not the boxes on the ray: a capacity of 2 gives 2
        // out of 5. The loop below relies on this to stay inside the buffer.
        int n = Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(NameOf(buffer[static_cast<size_t>(i)]));
        EXPECT_EQ(names, c.expected);
    }
}

TEST(Raycast, FollowsTransformsMovedBetweenQueriesAndDisabledColliders) {
    TestWorld world;
    auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    // No step runs between this move and the query, so the query itself has to pick up the new
    // pose: 8 - 0.5 = 7.5.
    wall->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

    // A change of size must count as well as a move: at depth 3 the front face is at 8 - 1.5 =
    // 6.5.
    wall->SetSize({4, 4, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);

    wall->enabled = false;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // While disabled, a collider reports bounds of zero size.
    EXPECT_EQ(wall->bounds().size(), Vector3::zero());
    wall->enabled = true;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // The collider's own flag is still true here; an inactive object alone is enough to hide it.
    wall->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// A figure's limbs are colliders on child transforms of a kinematic body: whatever moved them (the
// body's root, the bone itself, a layer switch), the next query sees them where they are now, even
// when other queries ran in between and other objects moved too.
TEST(Raycast, SeesAnimatedChildCollidersWhereTheyAreNow) {
    TestWorld world;
    Box("Wall", {0, 0, 20}, {4, 4, 1});  // stands still throughout
    GameObject* figure = Place("Figure", {0, 0, 5}, {});
    figure->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Placed in world space at the figure's own position, so the shoulder's local offset is zero,
    // and the arm at z 6 gets a local z of 1.
    GameObject* shoulder = Place("Shoulder", {0, 0, 5}, {.parent = figure->transform()});
    auto* arm = Box("Arm", {0, 0, 6}, {1, 1, 1}, {.parent = shoulder->transform()});
    auto* other = Sphere("Other", {10, 0, 0}, 0.5f);

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* hit;
        float distance;
    };
    // The changes add up from row to row. Root at 7 puts the arm at 8 and its face at 7.5; the
    // shoulder's local -3 then gives 7 - 3 + 1 = 5, face 4.5. Turned 90 degrees, the arm swings
    // one unit sideways and clears the ray, leaving the wall at 19.5. With the arm at local z 2
    // the centre is 4 + 2 = 6, face 5.5.
    const std::vector<Case> cases = {
        {"as placed", [] {}, "Arm", 5.5f},
        {"root moved",
         [&] {
             figure->transform()->SetPosition({0, 0, 7});
         },
         "Arm", 7.5f},
        {"bone moved",
         [&] {
             shoulder->transform()->SetLocalPosition({0, 0, -3});
         },
         "Arm", 4.5f},
        {"bone turned away", [&] { shoulder->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); },
         "Wall", 19.5f},
        {"bone turned back", [&] { shoulder->transform()->SetLocalRotation(Quaternion::identity()); }, "Arm",
         4.5f},
        {"limb moved and another object too",
         [&] {
             arm->transform()->SetLocalPosition({0, 0, 2});
             other->transform()->SetPosition({10, 0, 1});
         },
         "Arm", 5.5f},
        {"limb on an ignored layer", [&] { arm->gameObject()->SetLayer(2); }, "Wall", 19.5f},
        {"limb back on its layer", [&] { arm->gameObject()->SetLayer(0); }, "Arm", 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        RaycastHit ray;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, ray));
        EXPECT_EQ(NameOf(ray), c.hit);
        EXPECT_NEAR(ray.distance, c.distance, 1e-4f);
        // A second kind of query right after the first: nothing moved between them.
        RaycastHit sphere;
        // The distance is how far the sphere's centre travels, so it stops one radius before the
        // face: 5.5 - 0.25 = 5.25.
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, sphere));
        EXPECT_EQ(NameOf(sphere), c.hit);
        EXPECT_NEAR(sphere.distance, c.distance - 0.25f, 1e-3f);
        // An unrelated query elsewhere.
        EXPECT_TRUE(Physics::CheckSphere(other->transform()->position(), 0.1f));
    }
}

// Between two passes that look at every collider, a world syncs only those whose transforms told
// it they went stale. Whatever happened to a collider in between (moved again before anything read
// it, moved through a parent, switched off and on, its transform replaced, taken into another
// scene, a neighbour destroyed), the next query sees it where it is now.
TEST(Raycast, SeesCollidersWhereTheyAreNowHoweverTheyWentStale) {
    TestWorld world;
    GameObject* rig = Place("Rig", {0, 0, 0}, {});
    // The rig starts at the origin unrotated, so the wall's local and world positions agree until
    // the rig moves.
    auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1}, {.parent = rig->transform()});
    // Stands behind the wall on the same ray, and is met only once the wall has been moved aside.
    auto* post = Box("Post", {0, 0, 30}, {1, 1, 1});
    auto* bystander = Sphere("Bystander", {10, 0, 0}, 0.5f);

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* hit;
        float distance;
    };
    // These rows also build on one another, and the wall's face is always its world z minus 0.5.
    // For example, local 6 under a rig at 1 is world 7, face 6.5; local 3 is then world 4, face
    // 3.5.
    const std::vector<Case> cases = {
        {"as placed", [] {}, "Wall", 4.5f},
        {"moved twice before a query",
         [&] {
             wall->transform()->SetPosition({0, 0, 8});
             wall->transform()->SetPosition({0, 0, 9});
         },
         "Wall", 8.5f},
        {"moved itself, then through its parent",
         [&] {
             wall->transform()->SetLocalPosition({0, 0, 6});
             rig->transform()->SetPosition({0, 0, 1});
         },
         "Wall", 6.5f},
        {"moved, switched off and on again",
         [&] {
             wall->transform()->SetLocalPosition({0, 0, 3});
             wall->enabled = false;
             wall->enabled = true;
         },
         "Wall", 3.5f},
        {"moved after being switched back on",
         [&] {
             wall->transform()->SetLocalPosition({0, 0, 2});
         },
         "Wall", 2.5f},
        {"its transform replaced, then moved",
         [&] {
             // Adding a transform replaces the one the object had, so the transform is fetched
             // again on the next line. Whatever tracked staleness through the old one must now
             // follow the new one.
             wall->gameObject()->AddComponent<engine::Transform>();
             wall->transform()->SetPosition({0, 0, 7});
         },
         "Wall", 6.5f},
        {"moved again after the replacement",
         [&] {
             wall->transform()->SetPosition({0, 0, 11});
         },
         "Wall", 10.5f},
        {"taken into the persistent scene, then moved",
         [&] {
             engine::DontDestroyOnLoad(rig);
             wall->transform()->SetPosition({0, 0, 12});
         },
         "Wall", 11.5f},
        {"moved in the persistent scene",
         [&] {
             // Only the rig moves, from z 1 to 2, and the wall goes from 12 to 13. This needs the
             // replaced transform to have kept its parent, and the link to hold in the persistent
             // scene.
             rig->transform()->SetPosition({0, 0, 2});
         },
         "Wall", 12.5f},
        {"moved out of the way, a bystander moved too",
         [&] {
             // The wall is 4 wide, so at x 20 it is well clear of the ray, and the post's face at
             // 30 - 0.5 = 29.5 is next.
             wall->transform()->SetPosition({20, 0, 0});
             bystander->transform()->SetPosition({10, 0, 1});
         },
         "Post", 29.5f},
        {"the post moved, the bystander moved and then destroyed",
         [&] {
             post->transform()->SetPosition({0, 0, 25});
             // The bystander is moved just before it is destroyed, so it goes while its own change
             // is still unread by a query. The post's move must not get lost with it.
             bystander->transform()->SetPosition({10, 0, 2});
             engine::Destroy(bystander->gameObject());
             world.Step();
         },
         "Post", 24.5f},
        {"the post moved after the bystander went",
         [&] {
             post->transform()->SetPosition({0, 0, 21});
         },
         "Post", 20.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        RaycastHit ray;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, ray));
        EXPECT_EQ(NameOf(ray), c.hit);
        EXPECT_NEAR(ray.distance, c.distance, 1e-4f);
        // Asked again with nothing moved in between, the answer stands.
        RaycastHit again;
        // The first query has already taken in the change, so this one must find the same answer
        // with nothing newly marked stale.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, again));
        EXPECT_EQ(NameOf(again), c.hit);
        EXPECT_NEAR(again.distance, c.distance, 1e-4f);
    }
}
