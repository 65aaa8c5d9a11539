/*
 * Checks the built arena's geometry through its colliders and physics queries. Each test that
 * needs the arena builds a fresh ArenaWorld and then either walks the colliders under the arena's
 * root, testing layers, slopes and heights, or casts rays and spheres to learn what a character
 * would meet. The expected numbers come from the content constants, so the tests hold the built
 * objects and those constants to each other. The last test combines both kinds of query into a
 * flood fill that starts at the player hider's spawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/arena/Arena.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "tests/arena/ArenaTestSupport.h"

using content::kArenaSolidLayerMask;
using content::kEnvironmentLayer;
using content::kFloorHeights;
using content::kGroundLayer;
using content::kWalkableLayerMask;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {

std::vector<Collider*> Colliders(GameObject* root) {
    std::vector<Collider*> out;
    root->GetComponentsInChildren(out, true);
    return out;
}

// The object itself counts as well as its parents, and names must match exactly.
bool IsUnder(const GameObject* go, const std::string& ancestor) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->name() == ancestor) return true;
    return false;
}

// Measures the tilt of the object's own up axis, so it equals the slope of the walking surface
// only where that surface is the object's top face.
float SlopeDegrees(const GameObject* go) {
    return Vector3::Angle(go->transform()->up(), Vector3::up());
}

// The walking surface straight below a point: the first solid a ray down meets.
bool GroundBelow(Vector3 point, RaycastHit& hit, float reach = 3.0f) {
    return Physics::Raycast(point, Vector3::down(), hit, reach, kArenaSolidLayerMask);
}

}  // namespace

TEST(Arena, BuildsUnderOneRootWithNamedLayersAndNoLogErrorsOrWarnings) {
    ArenaWorld a;
    ASSERT_TRUE(a.arena);
    EXPECT_EQ(a.arena->name(), "Arena");
    EXPECT_EQ(a.arena->transform()->parent(), nullptr);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), kGroundLayer);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Environment"), kEnvironmentLayer);
    EXPECT_TRUE(a.world.Log().Errors().empty()) << a.world.Log().Errors().front();
    EXPECT_TRUE(a.world.Log().Warnings().empty()) << a.world.Log().Warnings().front();
    // A few frames are run so that errors logged only once the scene is running show up too.
    a.world.Step(3);
    EXPECT_TRUE(a.world.Log().Errors().empty());
}

TEST(Arena, EveryRendererIsASolidOnAnArenaLayerAndOnlyArenaFloorsAreWalkable) {
    ArenaWorld a;
    std::vector<engine::Renderer*> renderers;
    a.arena->GetComponentsInChildren(renderers, true);
    // Without this the loop below would pass on an arena that draws nothing.
    ASSERT_GT(renderers.size(), 100u);
    for (engine::Renderer* r : renderers) {
        GameObject* go = r->gameObject();
        Collider* collider = go->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr) << go->name() << " draws but has no collider";
        EXPECT_TRUE(collider->enabled) << go->name();
        EXPECT_FALSE(collider->isTrigger()) << go->name();
        // What is drawn is what is hit: the collider covers the drawn box.
        engine::Bounds drawn = r->bounds(), solid = collider->bounds();
        // Compares the world boxes side by side. Each face may differ by up to 0.35 m, so a
        // collider can be a little simpler than what is drawn.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(drawn.min()[axis], solid.min()[axis], 0.35f) << go->name();
            EXPECT_NEAR(drawn.max()[axis], solid.max()[axis], 0.35f) << go->name();
        }
    }
    for (Collider* c : Colliders(a.arena.get())) {
        GameObject* go = c->gameObject();
        int layer = go->layer();
        EXPECT_TRUE(layer == kGroundLayer || layer == kEnvironmentLayer)
            << go->name() << " on layer " << layer;
        // The checks below are for walkable surfaces only; walls and props on the environment
        // layer stop here.
        if (layer != kGroundLayer) continue;
        // The navigation mesh is baked from this layer: only the arena's floors and ramps.
        EXPECT_TRUE(IsUnder(go, "Floors") || IsUnder(go, "Ramps")) << go->name();
        EXPECT_FALSE(NamedAsWall(go)) << go->name();
        EXPECT_LE(SlopeDegrees(go), content::kMaxRampSlopeDegrees) << go->name();
    }
}

TEST(Arena, FloorSlabsLieExactlyAtTheFloorHeightsWhichAreAtLeastThreeMetresApart) {
    ASSERT_GE(kFloorHeights.size(), 2u);
    for (size_t i = 1; i < kFloorHeights.size(); ++i)
        EXPECT_GE(kFloorHeights[i] - kFloorHeights[i - 1], 3.0f);

    ArenaWorld a;
    std::set<size_t> floorsWithSlabs;
    for (Collider* c : Colliders(a.arena.get())) {
        GameObject* go = c->gameObject();
        // Ramps share the ground layer but are tilted, so they have no single top height to
        // compare.
        if (go->layer() != kGroundLayer || IsUnder(go, "Ramps")) continue;
        EXPECT_LT(SlopeDegrees(go), 0.01f) << go->name() << " should be level";
        // The top of the bounding box is the floor's height only because the slab is level, which
        // the check above makes sure of.
        float top = c->bounds().max().y;
        bool matched = false;
        for (size_t f = 0; f < kFloorHeights.size(); ++f) {
            if (std::fabs(top - kFloorHeights[f]) < 1e-3f) {
                floorsWithSlabs.insert(f);
                matched = true;
            }
        }
        EXPECT_TRUE(matched) << go->name() << " has its top at " << top;
    }
    // The set holds each floor index once however many slabs lie on it, so equal sizes mean that
    // no height is left without a slab.
    EXPECT_EQ(floorsWithSlabs.size(), kFloorHeights.size());

    // Standing anywhere inside the outer walls puts a character on a floor, a ramp or a prop.
    RaycastHit hit;
    // The rays start only 5 cm above the ground floor, so an upper slab can't hide a hole beneath
    // it.
    for (float x = content::kArenaMin.x + 0.25f; x < content::kArenaMax.x; x += 2.0f) {
        for (float z = content::kArenaMin.z + 0.25f; z < content::kArenaMax.z; z += 2.0f) {
            ASSERT_TRUE(GroundBelow(Vector3(x, kFloorHeights[0] + 0.05f, z), hit, 1.0f))
                << "a hole in the ground floor at " << x << ", " << z;
        }
    }
}

TEST(Arena, RampsAreNoSteeperThanTheLimitAndJoinTheFloorsWithoutSteps) {
    ArenaWorld a;
    int rampObjects = 0;
    for (Collider* c : Colliders(a.arena.get())) {
        GameObject* go = c->gameObject();
        // Ramps are picked by name here, and the count after the loop ties them to kRamps: a ramp
        // object missing or extra fails.
        if (go->name().find("Ramp") == std::string::npos) continue;
        ++rampObjects;
        EXPECT_EQ(go->layer(), kGroundLayer) << go->name();
        EXPECT_GT(SlopeDegrees(go), 5.0f) << go->name();
        EXPECT_LE(SlopeDegrees(go), content::kMaxRampSlopeDegrees) << go->name();
    }
    EXPECT_EQ(rampObjects, static_cast<int>(content::kRamps.size()));

    for (const content::ArenaRamp& ramp : content::kRamps) {
        SCOPED_TRACE(ramp.name);
        // The rise is split into a level heading and a level direction across the ramp. A ramp
        // that rises 3 m over a run of 6 m has a slope of about 26.6 degrees. The run must not be
        // zero, since the heading is divided by it.
        Vector3 rise = ramp.top - ramp.bottom;
        Vector3 across = Vector3::Cross(Vector3::up(), Vector3(rise.x, 0, rise.z)).normalized();
        float run = Vector3(rise.x, 0, rise.z).magnitude();
        EXPECT_LE(std::atan2(rise.y, run) * engine::Mathf::Rad2Deg, content::kMaxRampSlopeDegrees);
        Vector3 heading = Vector3(rise.x, 0, rise.z) / run;
        // Walk from 1.5 m before the foot to 1.5 m past the top, along both edges and the middle.
        for (float side : {-ramp.width * 0.5f + 0.35f, 0.0f, ramp.width * 0.5f - 0.35f}) {
            // The walk begins before the foot, so the first height is compared with the ground
            // floor.
            float previous = kFloorHeights[0];
            std::string lastSurface;
            // s is measured along the level, not along the slope. The ray starts 6 m above the
            // height of the foot all the way and is 10 m long, so it reaches down to 4 m below the
            // foot.
            for (float s = -1.5f; s <= run + 1.5f; s += 0.1f) {
                Vector3 above = ramp.bottom + heading * s + across * side + Vector3(0, 6.0f, 0);
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 10.0f, kArenaSolidLayerMask)) << s;
                GameObject* surface = hit.collider->gameObject();
                EXPECT_EQ(surface->layer(), kGroundLayer) << surface->name() << " in the way at " << s;
                // On a slope of 26.6 degrees, 0.1 m forward rises 0.05 m, well inside the limit,
                // while a ledge of more than 0.2 m between two samples fails.
                EXPECT_LE(std::fabs(hit.point.y - previous), 0.2f)
                    << "a step at " << s << " onto " << surface->name();
                previous = hit.point.y;
            }
            // The last sample lies past the top, so the ramp has to lead onto a surface at exactly
            // the height it claims to reach.
            EXPECT_NEAR(previous, ramp.top.y, 1e-3f);
        }
    }
}

TEST(Arena, EveryFloorHasClimbableWallsWithinReach) {
    ArenaWorld a;
    for (float floor : kFloorHeights) {
        SCOPED_TRACE(floor);
        int walls = 0;
        for (Collider* c : Colliders(a.arena.get())) {
            engine::Bounds b = c->bounds();
            // Judged by the collider's centre with a margin of 1 m, which keeps walls on the
            // boundary and drops those of rooms further off.
            bool insideArena = b.center.x > content::kArenaMin.x - 1 &&
                               b.center.x < content::kArenaMax.x + 1 &&
                               b.center.z > content::kArenaMin.z - 1 && b.center.z < content::kArenaMax.z + 1;
            // The wall must begin no more than 0.5 m above the floor and reach at least 1.5 m
            // above it. For a floor at 4 m that means a bottom at 4.5 or lower and a top at 5.5 or
            // higher, so one tall wall can count for several floors.
            if (insideArena && NamedAsWall(c->gameObject()) && b.min().y <= floor + 0.5f &&
                b.max().y >= floor + 1.5f)
                ++walls;
        }
        EXPECT_GE(walls, 3);
    }
    // The radial probe of wall climbing, from a spot on each floor, finds a climbable face.
    for (Vector3 spot : {content::kPlayerHiderSpawn, content::kAiHiderSpawns[2], Vector3(-10.5f, 4, 0)}) {
        SCOPED_TRACE(spot.x);
        int climbable = 0;
        // Sixteen directions 22.5 degrees apart make a full circle, 1 m above the feet.
        for (int i = 0; i < 16; ++i) {
            Vector3 dir = engine::Quaternion::Euler(0, 22.5f * static_cast<float>(i), 0) * Vector3::forward();
            RaycastHit hit;
            // Only the first solid on each ray is looked at, so a prop in front of a wall hides
            // it. A normal with |y| up to 0.3 means a face within about 17 degrees of vertical.
            if (Physics::Raycast(spot + Vector3(0, 1, 0), dir, hit, 30.0f, kArenaSolidLayerMask) &&
                std::fabs(hit.normal.y) <= 0.3f && NamedAsWall(hit.collider->gameObject()))
                ++climbable;
        }
        EXPECT_GE(climbable, 4);
    }
}

TEST(Arena, SpawnPointsStandOnTheirFloorWithRoomForACharacter) {
    struct Case {
        const char* who;
        Vector3 feet;
        int layer;  // of the floor under it
    };
    const std::vector<Case> cases = {
        {"player hider", content::kPlayerHiderSpawn, kGroundLayer},
        {"player hunter", content::kPlayerHunterSpawn, kGroundLayer},
        {"hunter", content::kHunterSpawn, kGroundLayer},
        {"AI hider 1", content::kAiHiderSpawns[0], kGroundLayer},
        {"AI hider 2", content::kAiHiderSpawns[1], kGroundLayer},
        {"AI hider 3", content::kAiHiderSpawns[2], kGroundLayer},
        {"waiting room", content::kWaitingRoomPosition, kEnvironmentLayer},
        {"lobby set", content::kLobbySetPosition, kEnvironmentLayer},
        {"lobby line-up", content::kLobbyLineupPosition, kEnvironmentLayer},
    };
    ArenaWorld a;
    // The ray starts 1 m above the feet and must meet a nearly level surface at foot height. Three
    // overlapping spheres of radius 0.4 then cover 0.05 m to 1.95 m above it; the 5 cm left at the
    // bottom keep the floor itself from counting as an obstacle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        RaycastHit hit;
        ASSERT_TRUE(GroundBelow(c.feet + Vector3(0, 1, 0), hit));
        EXPECT_NEAR(hit.point.y, c.feet.y, 1e-3f);
        EXPECT_GT(hit.normal.y, 0.99f);
        EXPECT_EQ(hit.collider->gameObject()->layer(), c.layer) << hit.collider->gameObject()->name();
        // A character 0.4 m across and 2 m tall fits.
        for (float y : {0.45f, 1.0f, 1.55f})
            EXPECT_FALSE(Physics::CheckSphere(c.feet + Vector3(0, y, 0), 0.4f, kArenaSolidLayerMask)) << y;
        // The expected layer also tells whether a point belongs to the arena: points on the
        // environment layer must lie outside its bounds.
        bool inArena = c.layer == kGroundLayer;
        bool inside = c.feet.x > content::kArenaMin.x && c.feet.x < content::kArenaMax.x &&
                      c.feet.z > content::kArenaMin.z && c.feet.z < content::kArenaMax.z;
        EXPECT_EQ(inside, inArena);
    }
}

TEST(Arena, TheWaitingRoomIsClosedOnEverySide) {
    ArenaWorld a;
    Vector3 eye = content::kWaitingRoomPosition + Vector3(0, 1.6f, 0);
    RaycastHit hit;
    // Twenty-four directions 15 degrees apart, each tilted about 17 degrees down, level and about
    // 27 degrees up. A ray that meets nothing within 8 m has found an opening.
    for (int i = 0; i < 24; ++i) {
        Vector3 dir = engine::Quaternion::Euler(0, 15.0f * static_cast<float>(i), 0) * Vector3::forward();
        for (float tilt : {-0.3f, 0.0f, 0.5f})
            EXPECT_TRUE(Physics::Raycast(eye, (dir + Vector3(0, tilt, 0)).normalized(), hit, 8.0f,
                                         kArenaSolidLayerMask))
                << i << " " << tilt;
    }
    EXPECT_TRUE(Physics::Raycast(eye, Vector3::up(), hit, 4.0f, kArenaSolidLayerMask));
}

// Every walkable spot of the arena can be reached on foot from the player's spawn, over both
// floors: a coarse walk over a 0.5 m grid with a character 0.6 m across, 2 m tall, climbing at
// most 0.4 m a step, stopped by anything solid between two spots.
TEST(Arena, EveryWalkableSpotIsReachableOnFootFromThePlayerSpawn) {
    ArenaWorld a;
    const float cell = 0.5f, radius = 0.3f;
    // The division is cut to whole cells, so a strip narrower than one cell at the far edge would
    // not be sampled.
    const int nx = static_cast<int>((content::kArenaMax.x - content::kArenaMin.x) / cell);
    const int nz = static_cast<int>((content::kArenaMax.z - content::kArenaMin.z) / cell);
    struct Spot {
        int ix, iz;
        Vector3 feet;
    };
    std::vector<Spot> spots;
    // Cell (ix, iz) is at ix * nz + iz, so with nz = 80 the cell (2, 5) is at 165. Each cell lists
    // indices into spots, several where floors lie above one another.
    std::vector<std::vector<int>> byCell(static_cast<size_t>(nx * nz));
    // Room for 16 surfaces in one column.
    std::array<RaycastHit, 16> hits;
    for (int ix = 0; ix < nx; ++ix) {
        for (int iz = 0; iz < nz; ++iz) {
            Vector3 top(content::kArenaMin.x + (static_cast<float>(ix) + 0.5f) * cell,
                        content::kArenaMax.y + 1,
                        content::kArenaMin.z + (static_cast<float>(iz) + 0.5f) * cell);
            // RaycastAll goes through the upper floor, so the ground beneath it is found as well.
            // The mask holds walkable layers only; places filled by a prop are dropped by the room
            // check below.
            int n = Physics::RaycastAll(engine::Ray(top, Vector3::down()), hits, 20.0f, kWalkableLayerMask);
            for (int h = 0; h < n; ++h) {
                Vector3 feet = hits[static_cast<size_t>(h)].point;
                // Drops surfaces steeper than about 37 degrees, whose normal has y below 0.8.
                if (hits[static_cast<size_t>(h)].normal.y < 0.8f) continue;
                // Spheres of radius 0.3 are centred 0.35, 1.0 and 1.7 m above the feet. The lowest
                // clears a level floor by 5 cm. On a slope its distance to the surface shrinks to
                // 0.35 times the cosine, so it still clears slopes up to about 31 degrees.
                bool room = true;
                for (float y : {radius + 0.05f, 1.0f, 2.0f - radius})
                    room =
                        room && !Physics::CheckSphere(feet + Vector3(0, y, 0), radius, kArenaSolidLayerMask);
                if (!room) continue;
                // The index is taken before the spot is added, when the size is still the index
                // the new spot will get. Swapping these two lines would make each entry point one
                // too far.
                byCell[static_cast<size_t>(ix * nz + iz)].push_back(static_cast<int>(spots.size()));
                spots.push_back({ix, iz, feet});
            }
        }
    }
    ASSERT_GT(spots.size(), 3000u);

    // Gives the index of the closest spot less than 1 m away, or -1 when there is none, so callers
    // check the result before using it as an index.
    auto nearest = [&](Vector3 p) {
        int best = -1;
        float bestDistance = 1.0f;
        for (size_t i = 0; i < spots.size(); ++i) {
            float d = (spots[i].feet - p).magnitude();
            if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
        }
        return best;
    };
    std::vector<bool> reached(spots.size(), false);
    std::vector<int> open = {nearest(content::kPlayerHiderSpawn)};
    ASSERT_GE(open.front(), 0);
    // A spot is marked when it goes onto the open list, not when it is taken off, so it enters at
    // most once and the loop must end.
    reached[static_cast<size_t>(open.front())] = true;
    while (!open.empty()) {
        // Takes the newest spot first. The order changes the path of the search but not the set of
        // spots it reaches.
        const Spot s = spots[static_cast<size_t>(open.back())];
        open.pop_back();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            int jx = s.ix + step[0], jz = s.iz + step[1];
            // Without this check jz = -1 would not leave the array for most cells but land on the
            // last cell of the row before, joining opposite edges of the arena.
            if (jx < 0 || jz < 0 || jx >= nx || jz >= nz) continue;
            for (int j : byCell[static_cast<size_t>(jx * nz + jz)]) {
                const Spot& t = spots[static_cast<size_t>(j)];
                // Up to 0.4 m of height over a 0.5 m cell lets ramps through, while floors at
                // least 3 m apart can be joined only by way of a ramp.
                if (reached[static_cast<size_t>(j)] || std::fabs(t.feet.y - s.feet.y) > 0.4f) continue;
                // The ray runs 0.5 m above both feet, so a thin wall between two free spots blocks
                // the step. The target stays unmarked and may still be reached from another
                // neighbour.
                Vector3 from = s.feet + Vector3(0, 0.5f, 0), to = t.feet + Vector3(0, 0.5f, 0);
                if (Physics::Raycast(from, (to - from).normalized(), (to - from).magnitude(),
                                     kArenaSolidLayerMask))
                    continue;
                reached[static_cast<size_t>(j)] = true;
                open.push_back(j);
            }
        }
    }
    // Collects the positions of all unreached spots, so a failure gives their number and one place
    // to look.
    std::vector<std::string> stranded;
    for (size_t i = 0; i < spots.size(); ++i) {
        if (reached[i]) continue;
        const Vector3& p = spots[i].feet;
        stranded.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                           std::to_string(p.z) + ")");
    }
    EXPECT_TRUE(stranded.empty()) << stranded.size() << " stranded spots, e.g. " << stranded.front();
    for (Vector3 spawn : {content::kHunterSpawn, content::kAiHiderSpawns[0], content::kAiHiderSpawns[1],
                          content::kAiHiderSpawns[2]}) {
        // A spawn need not lie on the grid, so its nearest spot stands in for it. Having none
        // within 1 m is a failure too.
        int i = nearest(spawn);
        ASSERT_GE(i, 0);
        EXPECT_TRUE(reached[static_cast<size_t>(i)]) << spawn.x << ", " << spawn.y << ", " << spawn.z;
    }
}
