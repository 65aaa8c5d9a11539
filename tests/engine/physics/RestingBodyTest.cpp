#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyRuntime.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using namespace physics_fixtures;

namespace {

constexpr float kStep = 0.02f;

const btRigidBody& Bullet(const Rigidbody* body) {
    return *body->runtime()->body;
}

// Changes whenever the body leaves the dynamics world and comes back, as a rebuild of its shape does.
int Entry(const Rigidbody* body) {
    return Bullet(body).getBroadphaseHandle()->getUid();
}

// The humanoid's ragdoll, frozen as a living character keeps it, then let go as a catch does:
// animator off, colliders on, bodies dynamic with gravity and collisions, and a push on the chest.
struct Ragdoll {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> bodies;

    void Catch(Vector3 push) {
        root->GetComponent<engine::Animator>()->enabled = false;
        for (auto* body : bodies) {
            for (auto* collider : body->gameObject()->GetComponents<engine::Collider>())
                collider->enabled = true;
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
            body->SetDetectCollisions(true);
            body->WakeUp();
        }
        Rigidbody* chest = root->transform()->Find("Model/Hips")->GetComponentInChildren<Rigidbody>();
        for (auto* body : bodies)
            if (body->gameObject()->name() == "Chest") chest = body;
        chest->AddForceAtPosition(push, chest->worldCenterOfMass() + Vector3(0, 0.1f, 0), ForceMode::Impulse);
    }

    bool Asleep() const {
        for (auto* body : bodies)
            if (!body->IsSleeping()) return false;
        return true;
    }
};

Ragdoll StandingRagdoll(Vector3 where) {
    Ragdoll r;
    r.root = content::MakeHumanoid("Hider", nullptr, engine::Color::white(), {});
    r.root->transform()->SetPosition(where);
    r.bodies = r.root->GetComponentsInChildren<Rigidbody>(true);
    return r;
}

}  // namespace

TEST(RestingBody, ACaughtRagdollSettlesOnABoxFloorFallsAsleepAndStaysSoWithNothingRebuilt) {
    // Far from the origin, where world poses carry more rounding, and pushed several ways.
    const Vector3 pushes[] = {{0, 0, 3.5f}, {3.5f, 0, 0}, {-2.5f, 0, -2.5f}, {0, 0, -3.5f}, {0, 0, 0}};
    for (Vector3 push : pushes) {
        SCOPED_TRACE(testing::Message() << "push " << push.x << ", " << push.z);
        TestWorld world(kStep);
        Box("Floor", {40, -0.5f, -60}, {20, 1, 20});
        Ragdoll doll = StandingRagdoll({40.3f, 0, -60.7f});
        ASSERT_EQ(doll.bodies.size(), 11u);
        world.Step(5);
        doll.Catch(push);
        world.Step(1);
        std::vector<int> entries;
        for (auto* body : doll.bodies)
            entries.push_back(Entry(body));

        int steps = 0;
        while (!doll.Asleep() && steps < 20 * 50) {
            world.Step();
            ++steps;
        }
        ASSERT_TRUE(doll.Asleep()) << "still awake after 20 s";
        EXPECT_GT(steps, 2 * 50) << "a body rests for 2 s before it sleeps";
        // Lying on the floor, not fallen through it.
        EXPECT_GT(doll.bodies[0]->transform()->position().y, 0.0f);
        EXPECT_LT(doll.bodies[0]->transform()->position().y, 0.4f);

        std::vector<Vector3> rest;
        for (auto* body : doll.bodies)
            rest.push_back(body->transform()->position());
        world.Step(5 * 50);
        EXPECT_TRUE(doll.Asleep());
        for (size_t i = 0; i < doll.bodies.size(); ++i) {
            EXPECT_EQ(doll.bodies[i]->transform()->position(), rest[i])
                << doll.bodies[i]->gameObject()->name();
            EXPECT_EQ(Entry(doll.bodies[i]), entries[i])
                << doll.bodies[i]->gameObject()->name() << " was rebuilt";
        }
    }
}

TEST(RestingBody, ABodyRestsWhenItsKineticEnergyPerKilogramIsUnderWhatTenCentimetresASecondGives) {
    // A 0.42 m bar, 0.085 m square, of 1.5 kg (a forearm): across its length it has 12 times the
    // inertia it has about it. Gravity and drag off, so each keeps its motion.
    struct Case {
        const char* label;
        Vector3 velocity;
        Vector3 spin;  // rad/s in the bar's frame, which is the world's
        float energy;  // J/kg, by hand: v^2 / 2 + w^2 I / 2m
        bool sleeps;
    };
    const float along = (0.085f * 0.085f * 2) / 12;               // I/m about the length (X)
    const float across = (0.42f * 0.42f + 0.085f * 0.085f) / 12;  // I/m across it
    const Case cases[] = {
        {"drifting at 0.12 m/s", {0, 0, 0.12f}, {}, 0.0072f, false},
        {"drifting at 0.08 m/s", {0.08f, 0, 0}, {}, 0.0032f, true},
        {"rolling about its length at 2 rad/s", {}, {2, 0, 0}, 2 * along, true},
        {"tumbling end over end at 1 rad/s", {}, {0, 1, 0}, 0.5f * across, false},
        {"tumbling at 0.5 rad/s", {}, {0, 0, 0.5f}, 0.125f * across, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world(kStep);
        auto* bar =
            Box("Forearm", {0, 5, 0}, {0.42f, 0.085f, 0.085f})->gameObject()->AddComponent<Rigidbody>();
        bar->SetMass(1.5f);
        bar->SetUseGravity(false);
        bar->SetAngularDrag(0);
        bar->SetVelocity(c.velocity);
        bar->SetAngularVelocity(c.spin);
        EXPECT_NEAR(engine::detail::DynamicsWorld::EnergyPerKilogram(Bullet(bar)), c.energy, 1e-5f);
        world.Step(3 * 50);
        EXPECT_EQ(bar->IsSleeping(), c.sleeps);
        if (c.sleeps) {
            EXPECT_EQ(bar->velocity(), Vector3::zero());
        }
    }
}

TEST(RestingBody, AColliderThatMovesAgainstItsBodyReshapesItButOneCarriedAlongDoesNot) {
    TestWorld world(kStep);
    // A kinematic body far from the origin, its guard on a child object half a metre to the side.
    auto* torso = Box("Torso", {70, 3, -90}, {0.6f, 0.8f, 0.3f})->gameObject()->AddComponent<Rigidbody>();
    torso->SetIsKinematic(true);
    auto* guard = Capsule("Guard", {70.5f, 3, -90}, 0.1f, 0.5f, {.parent = torso->transform()});
    world.Step();
    const int entry = Entry(torso);

    // Carried along: turned and moved every step, the guard stays where it is on the body.
    for (int i = 0; i < 100; ++i) {
        torso->transform()->SetPositionAndRotation(Vector3(70.0f + 0.013f * float(i), 3, -90),
                                                   Quaternion::Euler(0, 3.7f * float(i), 1.1f * float(i)));
        world.Step();
    }
    EXPECT_EQ(Entry(torso), entry);

    // Swung about the body's centre: the body's shape follows the guard.
    Vector3 before = torso->transform()->InverseTransformPoint(guard->bounds().center);
    guard->transform()->RotateAround(torso->transform()->position(), torso->transform()->up(), 10.0f);
    world.Step();
    EXPECT_NE(Entry(torso), entry);
    engine::RaycastHit hit;
    Vector3 at = guard->bounds().center;
    ASSERT_TRUE(engine::Physics::Raycast(at + Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider, guard);
    EXPECT_GT((torso->transform()->InverseTransformPoint(at) - before).magnitude(), 0.05f);
    const btCompoundShape* shape = torso->runtime()->compound.get();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->getNumChildShapes(), 2);
    btVector3 local = shape->getChildTransform(1).getOrigin();
    Vector3 expected = torso->transform()->InverseTransformPoint(at);
    EXPECT_NEAR(local.x(), expected.x, 1e-4f);
    EXPECT_NEAR(local.z(), expected.z, 1e-4f);
}

TEST(RestingBody, AKinematicBodyThatStandsStillSleepsAndWakesWhatRestsOnItWhenItMoves) {
    TestWorld world(kStep);
    auto* platform = Box("Platform", {0, 0, 0}, {4, 0.5f, 4})->gameObject()->AddComponent<Rigidbody>();
    platform->SetIsKinematic(true);
    auto* crate = Box("Crate", {0, 1, 0}, {0.5f, 0.5f, 0.5f})->gameObject()->AddComponent<Rigidbody>();
    world.Step(5 * 50);
    EXPECT_EQ(Bullet(platform).getActivationState(), ISLAND_SLEEPING);
    EXPECT_TRUE(crate->IsSleeping()) << "a still platform no longer keeps the crate on it awake";
    float resting = crate->transform()->position().y;
    EXPECT_NEAR(resting, 0.5f, 0.02f);

    // Raised 2 cm a step for half a second: it wakes, and lifts the crate with it.
    for (int i = 1; i <= 25; ++i) {
        platform->transform()->SetPosition({0, 0.02f * float(i), 0});
        world.Step();
        EXPECT_NE(Bullet(platform).getActivationState(), ISLAND_SLEEPING);
    }
    EXPECT_FALSE(crate->IsSleeping());
    EXPECT_GT(crate->transform()->position().y, resting + 0.35f);
    world.Step(5 * 50);
    EXPECT_EQ(Bullet(platform).getActivationState(), ISLAND_SLEEPING);
    EXPECT_TRUE(crate->IsSleeping());
}
