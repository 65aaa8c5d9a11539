/*
 * Checks the mesh baked from the arena through the static queries: its triangles, the nearest
 * point to a position, and paths with their corners and status. It also checks when a scene load
 * bakes and what a bake without geometry leaves behind. Most tests build the arena in a TestWorld
 * first, since the queries take no surface and answer from the mesh in use. Tables of cases hold
 * the inputs, and the expected values follow from the arena's measurements and the agent's radius
 * of 0.3.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavFixtures.h"
#include "tests/support/TestWorld.h"

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;
using namespace nav_fixtures;

namespace {

// The margin widens the box on its four sides. Height is ignored, so a point far above the pillar
// counts as inside as well.
bool InsidePillar(Vector3 p, float margin) {
    return p.x > -4.0f - margin && p.x < 4.0f + margin && p.z > -5.5f - margin && p.z < -4.5f + margin;
}

// Whether the straight line between two corners passes through the pillar.
bool CrossesPillar(Vector3 a, Vector3 b) {
    // 101 points are tested, both ends included. The margin of 0.2 stays below the agent's 0.3, so
    // a corner that keeps its proper distance isn't taken for a crossing.
    for (int i = 0; i <= 100; ++i) {
        if (InsidePillar(Vector3::Lerp(a, b, float(i) / 100.0f), 0.2f)) return true;
    }
    return false;
}

float LengthOf(const std::vector<Vector3>& corners) {
    float total = 0.0f;
    // Starting at the second corner makes the length of an empty path or a single corner zero.
    for (size_t i = 1; i < corners.size(); ++i)
        total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace

TEST(NavMesh, TheTriangulationCoversBothFloorsAndTheIslandFacingUp) {
    TestWorld world;
    world.Build(BuildArena);
    engine::NavMeshTriangulation t = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(t.indices.empty());
    // These sizes are asserted first because the loop reads three indices and one area for every
    // triangle.
    ASSERT_EQ(t.indices.size() % 3, 0u);
    ASSERT_EQ(t.areas.size(), t.indices.size() / 3);
    float ground = 0, upper = 0, island = 0, ramp = 0;
    for (size_t i = 0; i < t.indices.size(); i += 3) {
        Vector3 a = t.vertices[static_cast<size_t>(t.indices[i])];
        Vector3 b = t.vertices[static_cast<size_t>(t.indices[i + 1])];
        Vector3 c = t.vertices[static_cast<size_t>(t.indices[i + 2])];
        // The normal points up only if the corners are wound the right way round, and half its
        // length is the triangle's area.
        Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GT(n.y, 0.0f);
        EXPECT_EQ(t.areas[i / 3], NavMesh::WalkableArea);
        float area = n.magnitude() * 0.5f;
        // The mean height sorts a triangle by floor. The ramp also passes through 1.5, but at x
        // below -6, so the island needs the test on x as well.
        float y = (a.y + b.y + c.y) / 3.0f;
        if (std::fabs(y) < 0.15f)
            ground += area;
        else if (std::fabs(y - 3.0f) < 0.15f)
            upper += area;
        else if (std::fabs(y - 1.5f) < 0.15f && a.x > 5)
            island += area;
        else
            ramp += area;
    }
    // Less the 0.3 m the agent keeps from every edge, the pillar, the island and under the ramp.
    EXPECT_GT(ground, 300.0f);
    // The whole ground is 400 square metres. Keeping 0.3 from its outer edge alone leaves 19.4 x
    // 19.4, about 376.
    EXPECT_LT(ground, 380.0f);
    // This is 19.4 x 9.4, about 182; the wide tolerance allows for the bake's simplified outlines.
    EXPECT_NEAR(upper, (20 - 0.6f) * (10 - 0.6f), 12.0f);
    EXPECT_NEAR(island, 2.4f * 2.4f, 1.5f);
    EXPECT_GT(ramp, 10.0f);
}

TEST(NavMesh, SamplePositionFindsTheNearestPointWithinTheRadiusOnly) {
    struct Case {
        const char* label;
        Vector3 point;
        float radius;
        int mask;
        bool found;
        Vector3 expected;
    };
    // At height 1.6 the upper floor is 1.4 away and the ground 1.6, and at 1.4 it is the other way
    // round. The mesh ends 0.3 inside the ground's edge, at 9.7, so from x = 15 it is 5.3 away:
    // too far for a radius of 2 but not for 6.
    const Case cases[] = {
        {"a metre above the ground", {2, 1, -8}, 1.5f, NavMesh::AllAreas, true, {2, 0, -8}},
        {"a metre above the ground, small radius", {2, 1, -8}, 0.5f, NavMesh::AllAreas, false, {}},
        // Between the floors the nearer one wins, above or below.
        {"nearer the upper floor", {2, 1.6f, 5}, 2.0f, NavMesh::AllAreas, true, {2, 3, 5}},
        {"nearer the ground", {2, 1.4f, 5}, 2.0f, NavMesh::AllAreas, true, {2, 0, 5}},
        {"beyond the edge, out of reach", {15, 0, -8}, 2.0f, NavMesh::AllAreas, false, {}},
        {"beyond the edge, in reach", {15, 0, -8}, 6.0f, NavMesh::AllAreas, true, {9.7f, 0, -8}},
        {"an area that is not baked", {2, 0, -8}, 1.0f, 1 << NavMesh::JumpArea, false, {}},
    };
    TestWorld world;
    world.Build(BuildArena);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.point, hit, c.radius, c.mask);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.1f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.1f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.1f);
        // The distance must fit the position that was returned, not the rounded one in the table.
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.radius);
        // The hit gives its area as a bit, in the form the queries take as a mask, and not as the
        // area's number.
        EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
    }
}

TEST(NavMesh, CalculatePathGivesCompletePartialAndInvalidPathsWithTheirCorners) {
    struct Case {
        const char* label;
        Vector3 source, target;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"around the pillar", {0, 0, -8}, {0, 0, -2}, NavMeshPathStatus::PathComplete},
        {"up the ramp", {0, 0, -8}, {0, 3, 5}, NavMeshPathStatus::PathComplete},
        {"under the upper floor", {0, 0, -8}, {3, 0, 6}, NavMeshPathStatus::PathComplete},
        {"onto the island", {0, 0, -8}, {7, 1.5f, -2}, NavMeshPathStatus::PathPartial},
        {"from off the mesh", {50, 0, 50}, {0, 0, -2}, NavMeshPathStatus::PathInvalid},
        {"to off the mesh", {0, 0, -8}, {50, 0, 50}, NavMeshPathStatus::PathInvalid},
    };
    TestWorld world;
    world.Build(BuildArena);
    NavMeshPath path;  // one path, reused
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool found = NavMesh::CalculatePath(c.source, c.target, NavMesh::AllAreas, path);
        // A partial path counts as found; only an invalid one returns false.
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        EXPECT_EQ(path.status(), c.status);
        const auto& corners = path.corners();
        if (c.status == NavMeshPathStatus::PathInvalid) {
            // The path still held the corners of an earlier case, so this shows that a failed
            // query clears them.
            EXPECT_TRUE(corners.empty());
            continue;
        }
        ASSERT_GE(corners.size(), 2u);
        EXPECT_NEAR(Vector3::Distance(corners.front(), c.source), 0.0f, 0.1f);
        for (size_t i = 1; i < corners.size(); ++i)
            EXPECT_FALSE(CrossesPillar(corners[i - 1], corners[i])) << i;
        if (c.status == NavMeshPathStatus::PathComplete) {
            EXPECT_NEAR(Vector3::Distance(corners.back(), c.target), 0.0f, 0.1f);
        } else {
            // It ends on the ground at the reachable point nearest the island.
            EXPECT_NEAR(corners.back().y, 0.0f, 0.1f);
            EXPECT_LT(Vector3::Distance(corners.back(), c.target), 3.0f);
        }
    }
    // The detour round the pillar has a corner at one of its ends.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, -2}, NavMesh::AllAreas, path));
    // The start, the end and at least one turn between them.
    ASSERT_GE(path.corners().size(), 3u);
    bool roundAnEnd = false;
    // The pillar ends at 4 and the agent keeps 0.3 away, so a turn lies near 4.3. Either end will
    // do, since both ways round are equally long.
    for (Vector3 corner : path.corners())
        roundAnEnd = roundAnEnd || std::fabs(corner.x) > 4.1f;
    EXPECT_TRUE(roundAnEnd);
    // Even a route that only touches (4.3, -5) on its way is 2 x 5.24, about 10.5 m long; half a
    // metre is allowed for the bake's precision.
    EXPECT_GT(LengthOf(path.corners()), 2.0f * std::sqrt(4.3f * 4.3f + 3.0f * 3.0f) - 0.5f);
    std::array<Vector3, 2> two;
    // The path has more corners than the array has room for, so only the first two are written and
    // counted.
    EXPECT_EQ(path.GetCornersNonAlloc(two), 2);
    EXPECT_EQ(two[0], path.corners()[0]);
}

TEST(NavMesh, TheBakeOfAScenesGeometryIsKeptSoAReloadDoesNotBakeAgain) {
    TestWorld world;
    auto build = [](engine::Scene&) {
        BuildArena();
        // Meshes are kept between loads, so this block makes the geometry unlike any other test's
        // and the first load has to bake.
        Block("Marker Only This Test Uses", {-8, 0.1f, 8}, {0.5f, 0.2f, 0.5f});
    };
    int before = engine::NavMeshSurface::BakesPerformed();
    world.LoadScene("Arena", build);
    EXPECT_EQ(engine::NavMeshSurface::BakesPerformed(), before + 1);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -8}, hit, 0.5f, NavMesh::AllAreas));
    world.LoadScene("Arena", build);
    EXPECT_EQ(engine::NavMeshSurface::BakesPerformed(), before + 1);
    // The reload must also put the kept mesh back into use, not merely skip the bake.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -8}, hit, 0.5f, NavMesh::AllAreas));
}

TEST(NavMesh, NothingToBakeLeavesNoMeshAndAWarning) {
    TestWorld world;
    world.Build([] { return engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>(); });
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"The navigation mesh bake found nothing walkable in the scene."});
    NavMeshHit hit;
    // The origin and a radius of 10 would find a mesh in any of the other scenes here.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::CalculateTriangulation().indices.empty());
}
