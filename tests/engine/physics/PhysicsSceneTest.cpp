/*
 * Checks that a scene load replaces the colliders that queries meet, while a body marked to
 * persist stays visible to rays and goes on falling.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;
using namespace physics_fixtures;

TEST(PhysicsScenes, EachSceneHasItsWorldAndAPersistentBodyKeepsFallingAcrossALoad) {
    TestWorld world(0.02f);
    struct Made {
        engine::Rigidbody* ball;
    };
    auto made = world.Build([] {
        Box("Old Wall", {0, 0, 5}, {4, 4, 1});
        auto* ball = Sphere("Ball", {0, 20, 0}, 0.5f)->gameObject()->AddComponent<engine::Rigidbody>();
        return Made{ball};
    });
    engine::DontDestroyOnLoad(made.ball->gameObject());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Old Wall");

    world.LoadScene("Next", [](engine::Scene&) { Box("New Floor", {0, -0.5f, 0}, {20, 1, 20}); });
    // The new floor's top is at y 0 (centre -0.5 plus half of 1), so this ray starts on that face
    // and runs along it, which must not count as a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The ball near y 20 is above the floor, so it is the nearest hit if persistent colliders are
    // searched too.
    ASSERT_TRUE(Physics::Raycast({0, 30, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ball");

    // Still simulated after the load, and the persistent ball meets the new scene's floor only
    // through queries: worlds are separate, so it falls past it.
    float y = made.ball->transform()->position().y;
    world.Step(10);
    EXPECT_LT(made.ball->transform()->position().y, y - 0.1f);
    // Together 160 steps make 3.2 s, a fall of about 50 m from y 20. A floor that blocked the ball
    // would have held it near y 0.5.
    world.Step(150);
    EXPECT_LT(made.ball->transform()->position().y, -5.0f);
}
