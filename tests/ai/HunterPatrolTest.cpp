/*
 * Checks how the patrol is laid out and chosen. Walkable triangles become floors and sectors,
 * sectors are scored by age of visit, distance and noise, and a hunter walks to the winner,
 * searches and chooses again. The layout and scoring functions are called directly on hand-made
 * triangles and sectors, with no world; the other tests run a hunter on baked floors and read its
 * choices from its state, the trace and the log. The arrays of a layout run in parallel, so one
 * index means the same sector in each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "game/ai/HunterBrain.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::NavMeshTriangulation;
using engine::Vector3;
using hunter_test::Hunter;
using hunter_test::MakeHunter;
using Layout = HunterBrain::PatrolLayout;
using State = HunterBrain::HunterState;

namespace {

// Compared whole with the logged warnings, so it must follow the brain's wording.
const std::string kCutOff =
    "Hunter could not find a reachable patrol sector from its current NavMesh island.";

// Square tiles of `tile` metres covering x0..x1, z0..z1 at height y, two triangles each.
void Tiles(NavMeshTriangulation& t, float x0, float x1, float z0, float z1, float y, float tile = 1.0f) {
    // The small margin keeps rounding in the running sum from adding a further row of tiles at the
    // far edge.
    for (float x = x0; x < x1 - 1e-4f; x += tile) {
        for (float z = z0; z < z1 - 1e-4f; z += tile) {
            // Taken before the vertices are added, so that the new indices point at this tile and
            // several levels can share one triangulation.
            const int base = static_cast<int>(t.vertices.size());
            t.vertices.insert(t.vertices.end(),
                              {{x, y, z}, {x, y, z + tile}, {x + tile, y, z + tile}, {x + tile, y, z}});
            t.indices.insert(t.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

// A ramp 2 m wide rising at `degrees` along +z from (x0, 0, z0) over a run of 4 m.
void Slope(NavMeshTriangulation& t, float x0, float z0, float degrees) {
    // 30 degrees rise about 2.31 m over the run, 40 degrees about 3.36 m.
    const float rise = 4.0f * std::tan(degrees * 3.14159265f / 180.0f);
    const int base = static_cast<int>(t.vertices.size());
    t.vertices.insert(t.vertices.end(),
                      {{x0, 0, z0}, {x0, rise, z0 + 4}, {x0 + 2, rise, z0 + 4}, {x0 + 2, 0, z0}});
    t.indices.insert(t.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Cells of 4 m and a floor tolerance of 1.5 m; the expected counts and heights below depend on
// both.
Layout Build(const NavMeshTriangulation& t) {
    return HunterBrain::BuildPatrolLayout(t, 4.0f, 1.5f);
}

// Gives 0 for a floor that has no sectors or does not exist.
int SectorsOn(const Layout& l, int floor) {
    return static_cast<int>(std::count(l.patrolFloorIndices.begin(), l.patrolFloorIndices.end(), floor));
}

// The condition is tested before each step and once more after the last, so one that holds at the
// start leaves the world as it was.
bool StepUntil(TestWorld& world, const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / world.FixedStep()) + 1; ++i) {
        if (done()) return true;
        world.Step();
    }
    return done();
}

}  // namespace

TEST(HunterPatrolLayout, FloorsAndSectorsFollowTheWalkableTriangles) {
    struct Case {
        const char* name;
        std::function<void(NavMeshTriangulation&)> make;
        std::vector<float> floors;
        std::vector<int> sectorsPerFloor;
    };
    // The counts follow from the 4 m cells: 8 by 8 m gives 2 x 2 sectors, 12 by 12 m gives 3 x 3.
    // In the negative case centroids on both sides of x 0 fall into cells -1 and 0; cutting
    // towards zero would merge them into one.
    const Case cases[] = {
        {"flat", [](auto& t) { Tiles(t, 0, 8, 0, 8, 0); }, {0.0f}, {4}},
        {"levels 1.2 m apart are one floor",
         [](auto& t) {
             Tiles(t, 0, 4, 0, 4, 0);
             // The later candidates pull last, so the floor settles near 1.12 m and not at the
             // mean of 0.6 m.
             Tiles(t, 8, 12, 0, 4, 1.2f);
         },
         // 32 candidates at 0 then 32 at 1.2, each pulling the floor 8 % of the way.
         {1.2f * (1.0f - std::pow(0.92f, 32.0f))},
         {2}},
        {"levels 3 m apart are two, the lower first",
         [](auto& t) {
             // The upper level is put in first, so the rising order of the floors cannot come from
             // the input.
             Tiles(t, 8, 12, 0, 4, 3.0f);
             Tiles(t, 0, 4, 0, 4, 0);
         },
         {0.0f, 3.0f},
         {1, 1}},
        {"a 40 degree ramp gives nothing", [](auto& t) { Slope(t, 0, 0, 40); }, {}, {}},
        {"a 30 degree ramp gives sectors", [](auto& t) { Slope(t, 0, 0, 30); }, {}, {}},
        {"the 12 m room holds nine cells", [](auto& t) { Tiles(t, 0, 12, 0, 12, 0); }, {0.0f}, {9}},
        {"negative coordinates round down",
         [](auto& t) { Tiles(t, -1, 1, 0, 1, 0); },  // centroids at x about -0.5 and 0.5
         {0.0f},
         {2}},
        {"a trailing incomplete triple is ignored",
         [](auto& t) {
             // A single tile of 4 m gives two whole triangles in one cell; the two indices added
             // after them make no third.
             Tiles(t, 0, 4, 0, 4, 0, 4.0f);
             t.indices.insert(t.indices.end(), {0, 1});
         },
         {0.0f},
         {1}},
        {"no indices",
         [](auto& t) {
             t.vertices = {{0, 0, 0}, {1, 0, 0}};
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        NavMeshTriangulation t;
        c.make(t);
        const Layout l = Build(t);
        // This case is picked out by its name and its expected lists are left empty, so a new name
        // must keep these words. The ramp's centroids lie at about 0.77 and 1.54 m, closer than
        // the 1.5 m tolerance, hence one floor.
        if (std::string(c.name).find("30 degree") != std::string::npos) {
            ASSERT_EQ(l.floorHeights.size(), 1u) << c.name;
            EXPECT_GE(l.patrolPoints.size(), 1u) << c.name;
            continue;
        }
        ASSERT_EQ(l.floorHeights.size(), c.floors.size()) << c.name;
        for (size_t f = 0; f < c.floors.size(); ++f) {
            EXPECT_NEAR(l.floorHeights[f], c.floors[f], 1e-3f) << c.name;
            // A new layout counts as unsearched, on its floors as in its sectors.
            EXPECT_EQ(l.floorLastSearched[f], HunterBrain::kNever) << c.name;
            EXPECT_EQ(SectorsOn(l, static_cast<int>(f)), c.sectorsPerFloor[f]) << c.name;
        }
        EXPECT_EQ(l.patrolPoints.size(), l.patrolLastVisited.size()) << c.name;
        EXPECT_EQ(l.patrolPoints.size(), l.patrolCells.size()) << c.name;
        for (float v : l.patrolLastVisited)
            EXPECT_EQ(v, HunterBrain::kNever) << c.name;
        EXPECT_TRUE(std::is_sorted(l.patrolPoints.begin(), l.patrolPoints.end(),
                                   [](const Vector3& a, const Vector3& b) { return a.y < b.y; }))
            << c.name << ": sectors are numbered by height";
    }
}

TEST(HunterPatrolLayout, OneTriangulationGivesOneLayoutAndACellKeepsItsLowestCandidate) {
    NavMeshTriangulation t;
    // The higher level comes first, so keeping the first candidate instead of the lowest would
    // give 0.3. The two lie 0.2 m apart and thus share a floor and a cell.
    Tiles(t, 0, 4, 0, 4, 0.3f);
    Tiles(t, 0, 4, 0, 4, 0.1f);
    const Layout a = Build(t), b = Build(t);
    EXPECT_EQ(a.patrolPoints, b.patrolPoints);
    ASSERT_EQ(a.patrolPoints.size(), 1u);
    EXPECT_FLOAT_EQ(a.patrolPoints[0].y, 0.1f);
}

TEST(HunterPatrolFloors, TiesGoToTheLowerFloor) {
    // Without floors there is no index to give.
    EXPECT_EQ(HunterBrain::FindClosestFloorIndex({}, 1.0f), -1);
    EXPECT_EQ(HunterBrain::FindClosestFloorIndex({0.0f, 2.0f}, 1.0f), 0);
    EXPECT_EQ(HunterBrain::FindClosestFloorIndex({0.0f, 2.0f}, 1.01f), 1);
    struct Case {
        std::vector<float> searched;
        int excluded, chosen;
    };
    // In turn: of two floors never searched the lower wins, the older search wins, equal times go
    // to the lower floor, the excluded one is passed over, and a lone floor is chosen even though
    // it is excluded.
    for (Case c : {Case{{0, HunterBrain::kNever, HunterBrain::kNever}, 0, 1}, Case{{0, 5, 3}, 0, 2},
                   Case{{7, 5, 5}, 0, 1}, Case{{1, 9, 4}, 2, 0}, Case{{4}, 0, 0}})
        EXPECT_EQ(HunterBrain::ChooseLeastRecentlySearchedFloor(c.searched, c.excluded), c.chosen);
}

TEST(HunterPatrolChoice, UnvisitedNearSectorsComeFirstAndTheActiveOnesNeighboursCountFresher) {
    // Repeats the noise the scores contain, by sector number, so that expectations resting on it
    // can be worked out here.
    auto noise = [](int i) { return engine::Random::PerlinNoise(static_cast<float>(i) * 0.173f, 0.417f); };
    Layout l;
    l.floorHeights = {0.0f, 4.0f};
    l.floorLastSearched = {HunterBrain::kNever, HunterBrain::kNever};
    // Fills the arrays together so that they stay in step; the cells are left empty, as scoring is
    // checked without them.
    auto add = [&](Vector3 p, float visited, int floor = 0) {
        l.patrolPoints.push_back(p);
        l.patrolLastVisited.push_back(visited);
        l.patrolFloorIndices.push_back(floor);
    };
    add({2, 0, 0}, 50.0f);                    // 0: near, searched at 50 s
    add({30, 0, 0}, HunterBrain::kNever);     // 1: far, never searched
    add({8, 0, 0}, HunterBrain::kNever);      // 2: nearer, never searched
    add({0, 4, 1}, HunterBrain::kNever, 1);   // 3: on the other floor
    add({10.5f, 0, 0}, HunterBrain::kNever);  // 4: beside 2
    const float now = 60.0f;
    // Sectors 1, 2 and 4 are equally unvisited, so distance decides: at 0.35 a metre it costs
    // 10.5, 2.8 and 3.7.
    EXPECT_EQ(HunterBrain::BestPatrolSector(l, 0, -1, Vector3::zero(), now, 4.0f), 2);
    EXPECT_EQ(HunterBrain::BestPatrolSector(l, 1, -1, Vector3::zero(), now, 4.0f), 3);
    // No sector lies on floor 2, which gives -1 and not a sector of another floor.
    EXPECT_EQ(HunterBrain::BestPatrolSector(l, 2, -1, Vector3::zero(), now, 4.0f), -1);
    // Sector 2 active: it is left out and its neighbour 4 (2.5 m away, within 0.8 cells) scores
    // 20 lower, so the far sector 1 wins.
    EXPECT_EQ(HunterBrain::BestPatrolSector(l, 0, 2, Vector3::zero(), now, 4.0f), 1);
    // Without the -20 the neighbour would have won: 0.35 x 19.5 m nearer than sector 1.
    EXPECT_GT(-0.35f * 10.5f + noise(4), -0.35f * 30.0f + noise(1));
    // Visited sectors only: the longest ago wins over the nearer.
    Layout v = l;
    // At 60 s the visits are 10, 50, 20, 60 and 15 s old. Sector 1 scores 50 - 10.5 = 39.5 and
    // sector 2 only 20 - 2.8 = 17.2; sector 3 is the oldest but lies on the other floor.
    v.patrolLastVisited = {50.0f, 10.0f, 40.0f, 0.0f, 45.0f};
    EXPECT_EQ(HunterBrain::BestPatrolSector(v, 0, -1, Vector3::zero(), now, 4.0f), 1);
    // The distance term stops at 100 m (35 s): beyond it only visits and noise tell sectors apart.
    Layout far;
    far.floorHeights = {0.0f};
    far.floorLastSearched = {0.0f};
    far.patrolPoints = {{150, 0, 0}, {400, 0, 0}};
    far.patrolLastVisited = {HunterBrain::kNever, HunterBrain::kNever};
    far.patrolFloorIndices = {0, 0};
    EXPECT_EQ(HunterBrain::BestPatrolSector(far, 0, -1, Vector3::zero(), 0.0f, 4.0f),
              noise(1) > noise(0) ? 1 : 0);
}

TEST(HunterPatrolChoice, AfterThreeSearchesAndEighteenSecondsItChangesFloorAndCommitsOnArrival) {
    hunter_test::Hooks hooks;
    TestWorld world(1.0f / 30.0f);
    TraceRecorder trace;
    Hunter h = world.Build([] {
        hunter_test::TwoStoreys();
        return MakeHunter({0, 0, -4}, true);
    });
    ASSERT_EQ(h.brain->Patrol().floorHeights.size(), 2u);
    const float started = engine::Time::time();
    ASSERT_TRUE(StepUntil(
        world, [&] { return h.brain->State() == State::FloorTransition; }, 60.0f));
    const float changed = engine::Time::time();
    // Three searches alone are not enough; the time has to be up as well.
    EXPECT_GE(changed - started, 18.0f);
    const auto choices = trace.Events("patrol");
    // At least three choices on the ground and then the one on the deck.
    ASSERT_GE(choices.size(), 4u);
    EXPECT_EQ(choices.back()["floor"], 1);
    for (size_t i = 0; i + 1 < choices.size(); ++i)
        EXPECT_EQ(choices[i]["floor"], 0);
    EXPECT_EQ(h.brain->CommittedFloorIndex(), 0) << "committed only on arrival";
    ASSERT_TRUE(StepUntil(
        world, [&] { return h.brain->State() == State::PatrolSearch; }, 30.0f));
    EXPECT_EQ(h.brain->CommittedFloorIndex(), 1);
    EXPECT_EQ(h.brain->CornersChosenOnCommittedFloor(), 0);
    // Counted from the arrival, not from the choice, so the walk up the ramp uses up none of the
    // 18 s.
    EXPECT_NEAR(h.brain->PauseShiftedTimers().floorCommitUntil, engine::Time::time() + 18.0f, 0.05f);
    EXPECT_EQ(HunterBrain::FindClosestFloorIndex(h.brain->Patrol().floorHeights, h.Position().y), 1);
    EXPECT_TRUE(world.Log().Warnings().empty());
}

TEST(HunterPatrolChoice, AFloorThatCannotBeReachedIsGivenUpForNowWithoutAWarning) {
    hunter_test::Hooks hooks;
    TestWorld world(1.0f / 30.0f);
    Hunter h = world.Build([] {
        // Without the ramp both storeys are in the mesh and become floors, but no complete path
        // joins them.
        hunter_test::TwoStoreys(false);
        return MakeHunter({0, 0, -4}, true);
    });
    ASSERT_EQ(h.brain->Patrol().floorHeights.size(), 2u);
    // The deck is stamped as searched though the hunter never got there; that stamp is how giving
    // up shows.
    ASSERT_TRUE(StepUntil(
        world, [&] { return h.brain->Patrol().floorLastSearched[1] > 0.0f; }, 60.0f));
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
    EXPECT_EQ(h.brain->CommittedFloorIndex(), 0);
    EXPECT_EQ(h.brain->CornersChosenOnCommittedFloor(), 0);
    // The failed attempt renews the commitment to the ground, and the 10 s run below end before it
    // does, so no second attempt falls into them.
    EXPECT_NEAR(h.brain->PauseShiftedTimers().floorCommitUntil, engine::Time::time() + 18.0f, 0.05f);
    EXPECT_NEAR(h.brain->Patrol().floorLastSearched[1], engine::Time::time(), 1e-4f);
    world.Advance(10.0f);
    EXPECT_TRUE(world.Log().Warnings().empty());
    EXPECT_LT(h.Position().y, 0.5f);
}

TEST(HunterPatrolChoice, ASearchEndsWithinReachOfTheChosenSector) {
    hunter_test::Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({-6, 0, -6}, true);
    });
    world.Advance(25.0f);
    const auto choices = trace.Events("patrol");
    std::vector<nlohmann::json> searches;
    for (const auto& e : trace.Events("hunter_state"))
        if (e["state"] == "PatrolSearch") searches.push_back(e);
    ASSERT_GE(searches.size(), 3u);
    // The i-th search belongs to the i-th choice, which holds because one floor and no disturbance
    // make each walk end in a search. The last choice may still be on its way.
    for (size_t i = 0; i < searches.size() && i < choices.size(); ++i) {
        const Vector3 chosen(choices[i]["pos"][0], choices[i]["pos"][1], choices[i]["pos"][2]);
        const Vector3 stood(searches[i]["pos"][0], searches[i]["pos"][1], searches[i]["pos"][2]);
        // The sum is 0.92 m, of which 0.65 m is the agent's stopping distance.
        EXPECT_LT(Vector3::Distance(chosen, stood), 0.65f + 0.12f + 0.15f) << "search " << i;
    }
    EXPECT_TRUE(h.brain->IsHunting());
}

TEST(HunterPatrolDestinations, ANearPointIsSampledAndAFarOneFallsBackToTheBestSector) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({0, 0, 0}, false);
    });
    // The hunt is started by a step because the sectors asked for below are built at its start.
    h.brain->startHunting = true;
    world.Step();
    float length = -1.0f;
    // 0.9 m beyond the east edge (the mesh ends 0.3 m inside it, at x 7.7): sampled.
    ASSERT_TRUE(h.brain->TrySetFloorDestinationNear({8.6f, 0, 2}, 0, 10.0f, 0.65f, length));
    EXPECT_NEAR(h.agent->destination().x, 7.7f, 0.1f);
    EXPECT_NEAR(h.agent->destination().z, 2.0f, 0.1f);
    // On an open floor the path is a straight line, so its length equals the distance.
    EXPECT_NEAR(length, Vector3::Distance(h.agent->nextPosition(), h.agent->destination()), 0.2f);

    // 2 m beyond it: the sector nearest horizontally, plus 8 % of its path, within the radius.
    const Vector3 far(9.7f, 0, 2);
    const Layout& l = h.brain->Patrol();
    // Works out the expected sector by the same rule, independently of the brain.
    int expected = -1;
    float best = 0.0f;
    engine::NavMeshPath path;
    for (size_t i = 0; i < l.patrolPoints.size(); ++i) {
        const Vector3 p = l.patrolPoints[i];
        const float horizontal = std::sqrt((p.x - far.x) * (p.x - far.x) + (p.z - far.z) * (p.z - far.z));
        if (horizontal > 6.0f) continue;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(h.agent->nextPosition(), p, h.agent->areaMask, path));
        // Ten metres of path weigh as much as 0.8 m of horizontal distance, so the path mostly
        // decides between sectors almost equally near.
        const float score = horizontal + 0.08f * HunterBrain::CalculatePathLength(path);
        if (expected < 0 || score < best) {
            expected = static_cast<int>(i);
            best = score;
        }
    }
    // Must hold before the number is used as an index.
    ASSERT_GE(expected, 0);
    ASSERT_TRUE(h.brain->TrySetFloorDestinationNear(far, 0, 6.0f, 0.65f, length));
    EXPECT_LT(Vector3::Distance(h.agent->destination(), l.patrolPoints[size_t(expected)]), 0.05f);
    // Another floor, or no sector at all within reach of a complete path: nothing is set.
    EXPECT_FALSE(h.brain->TrySetFloorDestinationNear(far, 1, 6.0f, 0.65f, length));
    // A failed call resets the length, so the value of the call before does not linger.
    EXPECT_EQ(length, 0.0f);
}

TEST(HunterPatrolChoice, OnACutOffIslandItWarnsOncePerSearchAndChoosesAgainWhenBackOnTheMesh) {
    hunter_test::Hooks hooks;
    TestWorld world(1.0f / 30.0f);
    Hunter h = world.Build([] {
        // The island is 1 m above the ground, within the floor tolerance, so both share a floor
        // and a cell, and the cell keeps the lower candidate on the ground.
        hunter_test::Slab("Ground", -8, 8, -8, 8);
        // A block 1 m high in the middle of a cell: walkable on top, no sector of its own, and
        // too high to step down from.
        hunter_test::Slab("Island", 1.2f, 2.8f, 1.2f, 2.8f, 1.0f);
        hunter_test::Bake();
        return MakeHunter({2, 1, 2}, true);
    });
    ASSERT_TRUE(h.agent->isOnNavMesh());
    // Makes sure the hunter stands on the block and was not placed on the ground beside it.
    ASSERT_GT(h.agent->nextPosition().y, 0.9f);
    std::vector<float> warnedAt;
    for (int i = 0; i < 300; ++i) {  // 10 s
        // The log keeps growing, so a larger count after the step dates the new warning to that
        // step.
        const size_t before = world.Log().Warnings().size();
        world.Step();
        if (world.Log().Warnings().size() > before) warnedAt.push_back(engine::Time::time());
    }
    ASSERT_FALSE(warnedAt.empty());
    // Six warnings at least 2.15 s apart would need 10.75 s, more than the 10 s run.
    EXPECT_LE(warnedAt.size(), 5u);
    for (const std::string& w : world.Log().Warnings())
        EXPECT_EQ(w, kCutOff);
    for (size_t i = 1; i < warnedAt.size(); ++i)
        EXPECT_GE(warnedAt[i] - warnedAt[i - 1], 2.2f - 0.05f);

    // Made only now, so that the wait below sees choices from after the move.
    TraceRecorder trace;
    ASSERT_TRUE(h.agent->Warp({-4, 0, -4}));
    // The old warnings stay in the log; only their number must not grow.
    const size_t warnings = world.Log().Warnings().size();
    ASSERT_TRUE(StepUntil(
        world, [&] { return !trace.Events("patrol").empty(); }, 4.0f));
    EXPECT_EQ(world.Log().Warnings().size(), warnings);
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
}

TEST(HunterPatrolChoice, OfEqualScoresTheLowerSectorNumberWins) {
    // Visits 2^24 s ago swamp the distance and noise terms in float: both sectors score exactly
    // 2^24, whichever is nearer. Two seconds more on one of them is the next float up.
    Layout l;
    l.floorHeights = {0.0f};
    l.floorLastSearched = {HunterBrain::kNever};
    l.patrolFloorIndices = {0, 0};
    const float ago = 16777216.0f;
    // With 1 sector 0 lies at x 1 and sector 1 at the origin, with -1 the other way round, so the
    // result cannot depend on which is nearer.
    for (float nearerFirst : {1.0f, -1.0f}) {
        l.patrolPoints = {{0.5f * nearerFirst + 0.5f, 0, 0}, {0.5f - 0.5f * nearerFirst, 0, 0}};
        l.patrolLastVisited = {-ago, -ago};
        EXPECT_EQ(HunterBrain::BestPatrolSector(l, 0, -1, Vector3::zero(), 0.0f, 4.0f), 0);
        // The older visit now wins although its number is higher, so the number decides only
        // between equal scores.
        l.patrolLastVisited = {-ago, -ago - 2.0f};
        EXPECT_EQ(HunterBrain::BestPatrolSector(l, 0, -1, Vector3::zero(), 0.0f, 4.0f), 1);
    }
}
