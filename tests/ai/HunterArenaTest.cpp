// The AI hunter's patrol on the real arena of "GamePlay": one island over both storeys, the
// ground and the decks on floors of their own, and nothing but floors and ramps to walk on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/arena/Arena.h"
#include "content/gameplay/GamePlayScene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "game/GameStartup.h"
#include "game/ai/HunterBrain.h"
#include "tests/support/TestWorld.h"

using engine::Vector3;

namespace {

// Whether `p` lies over one of the arena's ramps (their footprint, widened by half a metre).
bool OnARamp(Vector3 p) {
    for (const content::ArenaRamp& ramp : content::kRamps) {
        const float ax = ramp.top.x - ramp.bottom.x, az = ramp.top.z - ramp.bottom.z;
        const float run = std::sqrt(ax * ax + az * az);
        const float along = ((p.x - ramp.bottom.x) * ax + (p.z - ramp.bottom.z) * az) / (run * run);
        const float across = std::fabs((p.x - ramp.bottom.x) * az - (p.z - ramp.bottom.z) * ax) / run;
        if (along >= -0.05f && along <= 1.05f && across <= ramp.width / 2 + 0.5f) return true;
    }
    return false;
}

}  // namespace

TEST(HunterArena, EverySectorIsReachableFromTheHuntersSpawnAndTheStoreysAreFloorsOfTheirOwn) {
    RegisterGameStartupHooks();
    TestWorld world;
    world.LoadScene("GamePlay", content::BuildGamePlayScene);
    const HunterBrain defaults;
    const HunterBrain::PatrolLayout layout =
        HunterBrain::BuildPatrolLayout(engine::NavMesh::CalculateTriangulation(), defaults.patrolCellSize,
                                       defaults.sameFloorHeightTolerance);
    ASSERT_EQ(layout.floorHeights.size(), 2u);
    const int ground = HunterBrain::FindClosestFloorIndex(layout.floorHeights, content::kGroundFloorHeight);
    const int decks = HunterBrain::FindClosestFloorIndex(layout.floorHeights, content::kUpperFloorHeight);
    EXPECT_EQ(ground, 0);
    EXPECT_EQ(decks, 1);
    ASSERT_GT(layout.patrolPoints.size(), 40u);

    engine::NavMeshPath path;
    for (size_t i = 0; i < layout.patrolPoints.size(); ++i) {
        const Vector3 p = layout.patrolPoints[i];
        ASSERT_TRUE(
            engine::NavMesh::CalculatePath(content::kHunterSpawn, p, engine::NavMesh::AllAreas, path));
        EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete)
            << "sector " << i << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
        const bool onAFloor = std::fabs(p.y - content::kGroundFloorHeight) < 0.2f ||
                              std::fabs(p.y - content::kUpperFloorHeight) < 0.2f;
        EXPECT_TRUE(onAFloor || OnARamp(p)) << "sector " << i << " at (" << p.x << ", " << p.y << ", " << p.z
                                            << ") lies on neither a floor nor a ramp";
    }
}
