/*
 * Drives agents over the two-floor arena and checks how they walk, brake, detour, warp, stop,
 * follow given paths and answer to moves from outside. WithAgent makes a builder that TestWorld
 * runs to set up the scene, and the test gets the surface and the agent back from it. A test then
 * sets the agent's fields, gives it a destination, advances the simulated time and compares the
 * transform with the agent's own state. The expected numbers come from the arena's measurements
 * and from speed multiplied by time.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/nav/NavFixtures.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;
using namespace nav_fixtures;

namespace {

struct ArenaWithAgent {
    engine::NavMeshSurface* surface;
    NavMeshAgent* agent;
};

// The arena and an agent standing at `start`, as a scene would hold them.
auto WithAgent(Vector3 start) {
    // The start is captured by value because the lambda runs after this function has returned.
    return [start] {
        auto* surface = BuildArena();
        GameObject* walker = GameObject::Create("Walker");
        walker->transform()->SetPosition(start);
        auto* agent = walker->AddComponent<NavMeshAgent>();
        agent->radius = 0.3f;
        agent->height = 2.0f;
        return ArenaWithAgent{surface, agent};
    };
}

// The tolerance holds for each axis by itself, so the distance between the points may be up to
// about 1.7 times as large.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(NavMeshAgent, WalksToItsDestinationAtItsSpeed) {
    TestWorld world;  // 60 frames a second
    auto [surface, agent] = world.Build(WithAgent({-2, 0, -8}));
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->speed = 2.0f;
    // At this acceleration a speed of 2 is reached in 0.002 s, well within one frame, so the
    // distance covered is simply speed times time.
    agent->acceleration = 1000.0f;
    agent->autoBraking = false;
    ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent->remainingDistance(), 8.0f, 0.1f);

    world.Advance(3.5f);
    Vector3 at = agent->transform()->position();
    // 3.5 s at 2 m/s is 7 m, which takes the agent from x = -2 to 5 and leaves 1 m to go.
    EXPECT_NEAR(at.x, -2.0f + 2.0f * 3.5f, 0.1f);
    EXPECT_NEAR(at.z, -8.0f, 0.05f);
    ExpectNear(agent->velocity(), {2, 0, 0}, 0.05f);
    ExpectNear(agent->desiredVelocity(), {2, 0, 0}, 0.05f);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.1f);
    ExpectNear(agent->nextPosition(), at, 1e-5f);

    // The last metre takes half a second; the other half shows that the agent stays at its
    // destination and doesn't run past it.
    world.Advance(1.0f);
    ExpectNear(agent->transform()->position(), {6, 0, -8}, 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, 0.05f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    // It turned to face where it walked.
    EXPECT_GT(agent->transform()->forward().x, 0.99f);
}

TEST(NavMeshAgent, BrakesToStopWithinItsStoppingDistance) {
    TestWorld world;
    auto [surface, agent] = world.Build(WithAgent({-6, 0, -8}));
    agent->stoppingDistance = 1.5f;
    ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
    world.Advance(8.0f);
    float left = Vector3::Distance(agent->transform()->position(), {6, 0, -8});
    // The two bounds bracket the stopping distance of 1.5: the agent must neither halt too far
    // away nor walk on to the destination itself.
    EXPECT_LE(left, 1.55f);
    EXPECT_GT(left, 1.3f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 0.05f);
    EXPECT_NEAR(agent->remainingDistance(), left, 0.1f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    // Arriving within the stopping distance doesn't drop the path, unlike ResetPath.
    EXPECT_TRUE(agent->hasPath());
}

TEST(NavMeshAgent, WalksAroundThePillarAndUpTheRampToTheUpperFloor) {
    TestWorld world;
    auto [surface, agent] = world.Build(WithAgent({0, 0, -8}));
    agent->speed = 4.0f;
    ASSERT_TRUE(agent->SetDestination({0, 3, 5}));
    // Twelve seconds are stepped one frame at a time, because a walk through the pillar would show
    // only in the frames in between and not at the end.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world.Step();
        Vector3 p = agent->transform()->position();
        // The forbidden box lies 0.1 m inside the pillar's faces at x = -4 and 4, z = -5.5 and
        // -4.5, so touching a face isn't counted as crossing.
        ASSERT_FALSE(p.x > -3.9f && p.x < 3.9f && p.z > -5.4f && p.z < -4.6f) << frame;
    }
    ExpectNear(agent->transform()->position(), {0, 3, 5}, 0.15f);
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, 0.1f);
}

TEST(NavMeshAgent, WarpLandsOnTheMeshOrLeavesTheAgentOffIt) {
    TestWorld world;
    auto [surface, agent] = world.Build(WithAgent({0, 0, -8}));
    agent->baseOffset = 0.5f;
    // The ground ends at 10, so there is no mesh near this point. The failed warp takes the agent
    // off the mesh it stood on, and its later calls are refused.
    EXPECT_FALSE(agent->Warp({50, 0, 50}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({0, 0, -2}));
    // The whole list is compared, so the refused destination warns once and the failed warp adds
    // no warning of its own.
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{
                  "SetDestination can only be called on an active agent that has been placed on a NavMesh."});
    agent->SetIsStopped(true);  // does nothing off the mesh
    EXPECT_FALSE(agent->isStopped());
    world.Step(10);

    // The point is 0.3 above the ground. The agent is put on the mesh below it, and its transform
    // stands baseOffset higher, at 0.5.
    ASSERT_TRUE(agent->Warp({1, 0.3f, -8}));
    EXPECT_TRUE(agent->isOnNavMesh());
    ExpectNear(agent->nextPosition(), {1, 0, -8}, 0.1f);
    ExpectNear(agent->transform()->position(), {1, 0.5f, -8}, 0.1f);
    EXPECT_TRUE(agent->SetDestination({3, 0, -8}));
}

TEST(NavMeshAgent, StartsOffTheMeshWhenNoneIsNearAndBindsWhenItsMeshAppearsLater) {
    TestWorld world;
    struct Agents {
        NavMeshAgent* early;
        NavMeshAgent* lost;
    };
    // The geometry is built without a surface, so there is no mesh yet for either agent to stand
    // on.
    auto [early, lost] = world.Build([] {
        BuildArenaGeometry();
        GameObject* near = GameObject::Create("Near");
        near->transform()->SetPosition({1, 0, -8});
        GameObject* far = GameObject::Create("Far");
        far->transform()->SetPosition({50, 0, 50});
        return Agents{near->AddComponent<NavMeshAgent>(), far->AddComponent<NavMeshAgent>()};
    });
    EXPECT_FALSE(early->isOnNavMesh());
    EXPECT_FALSE(early->SetDestination({3, 0, -8}));
    // The scene's mesh is baked afterwards.
    GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    // No frame is stepped in between: adding the surface is enough to bake the mesh and bind the
    // waiting agent.
    EXPECT_TRUE(early->isOnNavMesh());
    EXPECT_TRUE(early->SetDestination({3, 0, -8}));
    // The new mesh is still some 40 m away from this agent, so it stays unbound.
    EXPECT_FALSE(lost->isOnNavMesh());
}

TEST(NavMeshAgent, StoppingResettingAndDisablingHoldItWhereItIs) {
    TestWorld world;
    auto [surface, agent] = world.Build(WithAgent({-6, 0, -8}));
    agent->speed = 2.0f;
    ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
    world.Advance(1.0f);
    agent->SetIsStopped(true);
    EXPECT_TRUE(agent->isStopped());
    // The position is taken right after stopping, so the check below also rules out any coasting.
    Vector3 held = agent->transform()->position();
    world.Advance(1.0f);
    ExpectNear(agent->transform()->position(), held, 1e-4f);
    // Stopping keeps the path, which is why the agent can walk on below without a new destination.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());

    agent->SetIsStopped(false);
    world.Advance(0.5f);
    // Half a second at 2 m/s is 1 m at most; the low bound leaves time to speed up again.
    EXPECT_GT(agent->transform()->position().x, held.x + 0.2f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // After ResetPath the agent gets a second to come to rest before its position is taken, so
    // this doesn't demand an instant halt.
    world.Advance(1.0f);
    held = agent->transform()->position();
    world.Advance(0.5f);
    ExpectNear(agent->transform()->position(), held, 1e-4f);

    ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
    // Disabling drops both the path and the place on the mesh. Enabling brings back only the
    // place, so a destination must be set again.
    agent->enabled = false;
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->enabled = true;
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
}

TEST(NavMeshAgent, FollowsAPathCalculatedForItAndRefusesAnInvalidOne) {
    TestWorld world;
    auto [surface, agent] = world.Build(WithAgent({0, 0, -8}));
    agent->speed = 4.0f;
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(agent->nextPosition(), {0, 0, -2}, agent->areaMask, path));
    ASSERT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_TRUE(agent->hasPath());
    // The remaining distance is measured along the corners. The straight line to the target is
    // only 6 m, but it runs through the pillar.
    EXPECT_NEAR(
        agent->remainingDistance(),
        [&] {
            float total = 0;
            for (size_t i = 1; i < path.corners().size(); ++i)
                total += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
            return total;
        }(),
        0.05f);
    world.Advance(6.0f);
    ExpectNear(agent->transform()->position(), {0, 0, -2}, 0.1f);

    NavMeshPath invalid;
    // The source is far off the mesh, so no path is found, and the agent must refuse the invalid
    // one.
    EXPECT_FALSE(NavMesh::CalculatePath({50, 0, 50}, {0, 0, -2}, NavMesh::AllAreas, invalid));
    EXPECT_FALSE(agent->SetPath(invalid));

    // A partial path is followed to its end, the reachable point nearest the island.
    ASSERT_TRUE(agent->SetDestination({7, 1.5f, -2}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    world.Advance(6.0f);
    // The height tells the ground from the island's top at 1.5.
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.1f);
    // The nearest ground the agent can stand on is about (5.2, 0, -2), 0.3 short of the island's
    // side and roughly 2.3 m from the target.
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {7, 1.5f, -2}), 3.0f);
}

TEST(NavMeshAgent, ATransformSetFromOutsideMovesTheAgentAlongTheMesh) {
    TestWorld world;
    auto [surface, agent] = world.Build(WithAgent({0, 0, -8}));
    // Only the transform is written; the agent takes the change up in the next step.
    agent->transform()->SetPosition({2, 0, -8});
    world.Step();
    ExpectNear(agent->nextPosition(), {2, 0, -8}, 0.1f);
    // Never through the pillar: it goes as far as the mesh lets it, round the pillar's end.
    agent->transform()->SetPosition({2, 0, -3});
    world.Step();
    Vector3 p = agent->nextPosition();
    EXPECT_FALSE(p.x > -4.0f && p.x < 4.0f && p.z > -5.5f && p.z < -4.5f);
    engine::NavMeshHit hit;
    // The tiny radius makes this a test that the point lies on the mesh itself and not merely near
    // it.
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.01f, NavMesh::AllAreas));
    // The agent writes its mesh position back, so the transform doesn't keep a place that the mesh
    // wouldn't let it reach.
    ExpectNear(agent->transform()->position(), p, 1e-5f);
}
