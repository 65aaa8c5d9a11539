#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyRuntime.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/TestWorld.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using namespace physics_fixtures;

namespace {

// One frame is one fixed step of 0.02 s.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

// Semi-implicit Euler, as the solver integrates: v += g dt, then x += v dt, n times.
float FallAfter(int steps) {
    return kGravity * kStep * kStep * float(steps * (steps + 1)) / 2.0f;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Rigidbody* Body(engine::Collider* collider, float mass = 1.0f) {
    auto* body = collider->gameObject()->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

}  // namespace

TEST(Rigidbody, FallsUnderGravityByTheHandComputedDistance) {
    TestWorld world(kStep);
    auto* body = Body(Sphere("Ball", {0, 10, 0}, 0.5f));
    world.Step(25);
    EXPECT_NEAR(body->transform()->position().y, 10.0f - FallAfter(25), 1e-3f);
    EXPECT_NEAR(body->velocity().y, -kGravity * 25 * kStep, 1e-3f);
    EXPECT_NEAR(body->transform()->position().x, 0.0f, 1e-6f);

    // Without gravity it keeps its velocity.
    body->SetUseGravity(false);
    float y = body->transform()->position().y;
    float vy = body->velocity().y;
    world.Step(10);
    EXPECT_NEAR(body->transform()->position().y, y + vy * 10 * kStep, 1e-3f);
}

TEST(Rigidbody, AKinematicBodyMadeDynamicStartsFromItsPoseAndTakesAnImpulseInTheSameCall) {
    TestWorld world(kStep);
    auto* body = Body(Sphere("Ball", {0, 10, 0}, 0.5f), 2.0f);
    body->SetIsKinematic(true);
    world.Step(5);
    EXPECT_NEAR(body->transform()->position().y, 10.0f, 1e-6f);  // kinematic: gravity does nothing

    // Moved while kinematic (as an animation would), then let go and pushed at once.
    body->transform()->SetPosition({1, 20, 0});
    body->SetIsKinematic(false);
    body->AddForce({0, 0, 5}, ForceMode::Impulse);
    ExpectNear(body->velocity(), {0, 0, 2.5f}, 1e-6f);
    EXPECT_FALSE(body->IsSleeping());
    ExpectNear(body->worldCenterOfMass(), {1, 20, 0}, 1e-6f);

    world.Step(10);
    ExpectNear(body->transform()->position(), {1, 20 - FallAfter(10), 2.5f * 10 * kStep}, 1e-3f);

    // Back to kinematic: it stays where it is.
    body->SetIsKinematic(true);
    Vector3 held = body->transform()->position();
    world.Step(5);
    ExpectNear(body->transform()->position(), held, 1e-6f);
}

// Drag is a rate per second: Bullet gets the share of velocity lost in one second,
// 1 - e^-drag, so a body left to coast keeps e^-drag of its speed after a second. Negative
// drag reads as none.
TEST(Rigidbody, DragAndAngularDragReachBulletAsTheDampingOfTheirRate) {
    struct Case {
        float drag, angularDrag;
        float linearDamping, angularDamping;  // 1 - e^-x, by hand
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.5f, 0.05f, 0.3934693f, 0.0487706f},
        {1.0f, 2.0f, 0.6321206f, 0.8646647f},
        {5.0f, 0.0f, 0.9932621f, 0.0f},
        {-1.0f, -3.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << ", angular drag " << c.angularDrag);
        TestWorld world(kStep);
        auto* set = Body(Sphere("Set before the first step", {0, 0, 0}, 0.5f));
        set->SetDrag(c.drag);
        set->SetAngularDrag(c.angularDrag);
        auto* changed = Body(Sphere("Changed while simulated", {5, 0, 0}, 0.5f));
        world.Step();
        changed->SetDrag(c.drag);
        changed->SetAngularDrag(c.angularDrag);
        for (Rigidbody* body : {set, changed}) {
            const btRigidBody* bullet = body->runtime()->body.get();
            ASSERT_NE(bullet, nullptr);
            EXPECT_NEAR(bullet->getLinearDamping(), c.linearDamping, 1e-6f);
            EXPECT_NEAR(bullet->getAngularDamping(), c.angularDamping, 1e-6f);
        }

        set->SetUseGravity(false);
        set->SetVelocity({0, 0, 4});
        world.Step(50);
        EXPECT_NEAR(set->velocity().z, 4.0f * (1.0f - c.linearDamping), 1e-3f);
    }
}

TEST(Rigidbody, ForcesAtAPointChangeLinearAndAngularVelocity) {
    // A sphere of radius 0.5 and mass 2: inertia 0.4 m r^2 = 0.2 about every axis.
    struct Case {
        const char* label;
        ForceMode mode;
        Vector3 force;
        Vector3 offset;  // from the centre of mass
        int steps;
        Vector3 linear;
        Vector3 angular;
    };
    const Case cases[] = {
        {"impulse at the centre", ForceMode::Impulse, {0, 0, 1}, {0, 0, 0}, 0, {0, 0, 0.5f}, {0, 0, 0}},
        // r x J = (0, 0.5, 0) x (0, 0, 1) = (0.5, 0, 0); over the inertia: 2.5.
        {"impulse at the top", ForceMode::Impulse, {0, 0, 1}, {0, 0.5f, 0}, 0, {0, 0, 0.5f}, {2.5f, 0, 0}},
        {"impulse at the side", ForceMode::Impulse, {0, 2, 0}, {0.5f, 0, 0}, 0, {0, 1, 0}, {0, 0, 5}},
        {"velocity change at the top",
         ForceMode::VelocityChange,
         {0, 0, 1},
         {0, 0.5f, 0},
         0,
         {0, 0, 1},
         {5, 0, 0}},
        // A force acts over the next step: dv = F / m dt.
        {"force over one step", ForceMode::Force, {0, 0, 100}, {0, 0, 0}, 1, {0, 0, 1}, {0, 0, 0}},
        {"acceleration over one step",
         ForceMode::Acceleration,
         {0, 0, 100},
         {0, 0, 0},
         1,
         {0, 0, 2},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world(kStep);
        auto* body = Body(Sphere("Ball", {0, 5, 0}, 0.5f), 2.0f);
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        body->AddForceAtPosition(c.force, body->worldCenterOfMass() + c.offset, c.mode);
        world.Step(c.steps);
        ExpectNear(body->velocity(), c.linear, 1e-4f);
        ExpectNear(body->angularVelocity(), c.angular, 1e-4f);
    }
}

TEST(Rigidbody, TheLayerMatrixAndDetectCollisionsDecideWhatABodyLandsOn) {
    struct Case {
        const char* label;
        bool ignoreLayers;
        bool detect;
        bool triggerFloor;
        bool landsOnFloor;
    };
    const Case cases[] = {
        {"layers collide", false, true, false, true},
        {"layers ignore each other", true, true, false, false},
        {"collision detection off", false, false, false, false},
        {"a trigger never blocks", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world(kStep);
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, {.layer = 9, .trigger = c.triggerFloor});
        auto* body = Body(Box("Crate", {0, 1, 0}, {1, 1, 1}, {.layer = 8}));
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(8, 9);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
        body->SetDetectCollisions(c.detect);
        world.Step(60);
        float y = body->transform()->position().y;
        if (c.landsOnFloor)
            EXPECT_NEAR(y, 0.5f, 0.05f);
        else
            EXPECT_LT(y, -5.0f);
        // Queries use their masks, not the matrix; a body that detects nothing is not met.
        engine::RaycastHit hit;
        bool seen = Physics::Raycast({0, y, -5}, {0, 0, 1}, hit, 10.0f, 1 << 8);
        EXPECT_EQ(seen, c.detect);
    }
}

TEST(Rigidbody, JointsKeepTheirLinkedBodiesFromColliding) {
    // Two boxes that overlap by half their height, gravity off: contact would push them apart.
    struct Case {
        const char* label;
        int joint;  // 0 none, 1 character joint, 2 hinge joint
        bool separate;
    };
    const Case cases[] = {
        {"no joint", 0, true},
        {"character joint", 1, false},
        {"hinge joint", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world(kStep);
        auto* lower = Body(Box("Lower", {0, 0, 0}, {1, 1, 1}));
        auto* upper = Body(Box("Upper", {0, 0.5f, 0}, {1, 1, 1}));
        lower->SetUseGravity(false);
        upper->SetUseGravity(false);
        if (c.joint == 1)
            upper->gameObject()->AddComponent<engine::CharacterJoint>()->SetConnectedBody(lower);
        if (c.joint == 2) upper->gameObject()->AddComponent<engine::HingeJoint>()->SetConnectedBody(lower);
        world.Step(20);
        float gap = upper->transform()->position().y - lower->transform()->position().y;
        if (c.separate)
            EXPECT_GT(gap, 0.6f);
        else
            EXPECT_NEAR(gap, 0.5f, 1e-3f);
    }
}

TEST(Rigidbody, AJointHoldsABodyAtItsAnchorWithinItsLimits) {
    TestWorld world(kStep);
    // A bar hanging from a world-anchored hinge at its top end swings but stays attached.
    auto* bar = Body(Box("Bar", {0, 5, 0}, {0.2f, 2, 0.2f}));
    auto* hinge = bar->gameObject()->AddComponent<engine::HingeJoint>();
    hinge->SetAnchor({0, 1, 0});
    hinge->SetAxis({0, 0, 1});
    bar->AddForceAtPosition({3, 0, 0}, {0, 4, 0}, ForceMode::Impulse);
    for (int i = 0; i < 50; ++i) {
        world.Step();
        Vector3 top = bar->transform()->TransformPoint({0, 1, 0});
        ExpectNear(top, {0, 6, 0}, 0.02f);
        // Turning about Z only.
        EXPECT_NEAR(bar->transform()->position().z, 0.0f, 1e-3f);
    }
}

TEST(Rigidbody, BodiesWriteTheirPosesIntoTheirTransformsParentsFirst) {
    TestWorld world(kStep);
    // The spine is a child of the hips in the hierarchy but held by the world, while the hips
    // fall freely: written in the wrong order the spine would follow the hips.
    auto* hips = Body(Box("Hips", {0, 10, 0}, {1, 0.5f, 0.5f}));
    auto* spine = Body(Box("Spine", {0, 11, 0}, {0.5f, 1, 0.5f}, {.parent = hips->transform()}));
    auto* pin = spine->gameObject()->AddComponent<engine::CharacterJoint>();
    pin->SetSwingLimits(0, 0);
    pin->SetTwistLimits(0, 0);
    world.Step(25);
    EXPECT_NEAR(hips->transform()->position().y, 10.0f - FallAfter(25), 1e-3f);
    ExpectNear(spine->transform()->position(), {0, 11, 0}, 5e-3f);
    ExpectNear(spine->transform()->position(), spine->worldCenterOfMass(), 1e-5f);
    EXPECT_TRUE(spine->transform()->IsChildOf(hips->transform()));
}

TEST(Rigidbody, AKinematicRagdollMadeDynamicFallsFromItsCurrentPose) {
    TestWorld world(kStep);
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* hider = GameObject::Create("Hider");
    hider->transform()->SetPosition({0, 0, 0});
    auto* pelvis = Body(Capsule("Pelvis", {0, 1, 0}, 0.15f, 0.6f, {.parent = hider->transform()}), 3.0f);
    auto* chest = Body(Capsule("Chest", {0, 1.5f, 0}, 0.15f, 0.6f, {.parent = pelvis->transform()}), 2.0f);
    auto* joint = chest->gameObject()->AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(pelvis);
    joint->SetAnchor({0, -0.25f, 0});
    Rigidbody* bones[] = {pelvis, chest};

    // Frozen while the character is alive: kinematic, no gravity, no collisions, colliders off.
    for (auto* b : bones) {
        b->SetVelocity(Vector3::zero());
        b->SetIsKinematic(true);
        b->SetUseGravity(false);
        b->SetDetectCollisions(false);
        b->GetComponent<engine::Collider>()->enabled = false;
    }
    // The character walks on; the bones follow the transforms.
    hider->transform()->SetPosition({3, 0.5f, 0});
    world.Step(3);
    ExpectNear(chest->worldCenterOfMass(), {3, 2, 0}, 1e-5f);

    // Caught: colliders on, bodies dynamic with gravity and collisions, woken, and pushed.
    for (auto* b : bones) {
        b->GetComponent<engine::Collider>()->enabled = true;
        b->SetIsKinematic(false);
        b->SetUseGravity(true);
        b->SetDetectCollisions(true);
        b->WakeUp();
    }
    Vector3 hitPoint(3, 2.1f, 0);
    Rigidbody* closest = (chest->worldCenterOfMass() - hitPoint).sqrMagnitude() <
                                 (pelvis->worldCenterOfMass() - hitPoint).sqrMagnitude()
                             ? chest
                             : pelvis;
    EXPECT_EQ(closest, chest);
    closest->AddForceAtPosition(Vector3(0, 0, 1) * 3.5f + Vector3(0, 0.65f, 0), hitPoint, ForceMode::Impulse);
    EXPECT_NEAR(chest->velocity().z, 3.5f / 2.0f, 1e-4f);
    EXPECT_NEAR(chest->velocity().y, 0.65f / 2.0f, 1e-4f);

    world.Step(100);
    // It fell onto the floor, pushed along +Z, and the bones followed their bodies.
    EXPECT_LT(pelvis->transform()->position().y, 0.6f);
    EXPECT_GT(chest->transform()->position().z, 0.1f);
    ExpectNear(chest->transform()->position(), chest->worldCenterOfMass(), 1e-4f);
    ExpectNear(pelvis->transform()->position(), pelvis->worldCenterOfMass(), 1e-4f);
    // And the joint held: the chest's anchor stays at the pelvis.
    float apart = (chest->transform()->TransformPoint({0, -0.25f, 0}) -
                   pelvis->transform()->TransformPoint({0, 0.25f, 0}))
                      .magnitude();
    EXPECT_LT(apart, 0.05f);
}

TEST(Rigidbody, JointLimitsHoldTheSwingOfAPushedBar) {
    // A bar hangs from a joint at its top end, anchored in the world, and is kicked sideways.
    struct Case {
        const char* label;
        int joint;  // 1 hinge with limits, 2 free hinge, 3 character joint
        float limit;
        float least, most;  // the largest swing seen, in degrees
    };
    const Case cases[] = {
        {"hinge limited to 15 degrees", 1, 15.0f, 10.0f, 19.0f},
        // Kicked with 2 N s at its centre, a metre below the pivot: with 1.34 kg m^2 about the pivot
        // that is 1.5 rad/s, a free swing of about 32 degrees.
        {"free hinge", 2, 0.0f, 28.0f, 36.0f},
        {"character joint swinging 20 degrees", 3, 20.0f, 14.0f, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world(kStep);
        auto* bar = Body(Box("Bar", {0, 5, 0}, {0.2f, 2, 0.2f}));
        if (c.joint == 3) {
            auto* joint = bar->gameObject()->AddComponent<engine::CharacterJoint>();
            joint->SetAnchor({0, 1, 0});
            joint->SetAxis({0, 1, 0});
            joint->SetSwingAxis({1, 0, 0});
            joint->SetSwingLimits(c.limit, c.limit);
        } else {
            auto* hinge = bar->gameObject()->AddComponent<engine::HingeJoint>();
            hinge->SetAnchor({0, 1, 0});
            hinge->SetAxis({0, 0, 1});
            hinge->SetUseLimits(c.joint == 1);
            hinge->SetLimits(-c.limit, c.limit);
        }
        bar->AddForceAtPosition({2, 0, 0}, {0, 5, 0}, ForceMode::Impulse);
        float widest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            world.Step();
            widest = std::max(widest, Vector3::Angle(bar->transform()->up(), Vector3::up()));
            ExpectNear(bar->transform()->TransformPoint({0, 1, 0}), {0, 6, 0}, 0.03f);
        }
        EXPECT_GT(widest, c.least);
        EXPECT_LT(widest, c.most);
    }
}

TEST(Rigidbody, ADynamicBodyLeavesAMeshColliderOutOfItsShapeWithAWarning) {
    TestWorld world(kStep);
    auto* mesh = Mesh("Plate", {0, 5, 0}, UpFacingQuad(1));
    auto* body = mesh->gameObject()->AddComponent<Rigidbody>();
    world.Step();
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{
                  "A mesh collider can't be part of a dynamic body; it is left out of the body's shape."});
    EXPECT_LT(body->transform()->position().y, 5.0f);  // it still falls, shapeless
    body->SetIsKinematic(true);
    EXPECT_EQ(world.Log().Warnings().size(), 1u);
}

TEST(Rigidbody, PartsDestroyedMidSimulationLeaveTheRestWorking) {
    TestWorld world(kStep);
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // A body of two colliders (one on a child object), jointed to a second body.
    auto* torso = Body(Box("Torso", {0, 3, 0}, {0.6f, 0.8f, 0.3f}), 4.0f);
    auto* arm = Box("Arm Guard", {0.5f, 3, 0}, {0.3f, 0.3f, 0.3f}, {.parent = torso->transform()});
    auto* head = Body(Sphere("Head", {0, 3.6f, 0}, 0.15f), 1.0f);
    auto* neck = head->gameObject()->AddComponent<engine::HingeJoint>();
    neck->SetConnectedBody(torso);
    neck->SetAnchor({0, -0.15f, 0});
    world.Step(5);
    float centreBefore = torso->worldCenterOfMass().x;
    EXPECT_GT(centreBefore, 0.01f);  // the guard's volume pulls the centre of mass its way

    engine::Destroy(arm->gameObject());
    world.Step(5);
    EXPECT_NEAR(torso->worldCenterOfMass().x, torso->transform()->position().x, 1e-4f);
    engine::RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.5f, 10, 0}, {0, -1, 0}, hit, 20.0f) &&
                 hit.collider->gameObject()->name() == "Arm Guard");

    // Its connected body gone, the joint holds the head to the world where it is.
    engine::Destroy(torso->gameObject());
    world.Step(1);
    Vector3 pin = head->transform()->TransformPoint({0, -0.15f, 0});
    world.Step(30);
    ExpectNear(head->transform()->TransformPoint({0, -0.15f, 0}), pin, 0.02f);
    engine::Destroy(neck);
    world.Step(60);
    EXPECT_LT(head->transform()->position().y, 0.3f);  // let go, it falls to the floor
    engine::Destroy(head->GetComponent<engine::Collider>());
    world.Step(5);
    engine::Destroy(head->gameObject());
    world.Step(5);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
}

TEST(Rigidbody, AnInstantiatedRagdollIsAnIndependentCopyJointedToItsOwnBodies) {
    TestWorld world(kStep);
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* doll = GameObject::Create("Doll");
    auto* pelvis = Body(Capsule("Pelvis", {0, 1, 0}, 0.15f, 0.6f, {.parent = doll->transform()}), 3.0f);
    auto* chest = Body(Capsule("Chest", {0, 1.5f, 0}, 0.15f, 0.6f, {.parent = pelvis->transform()}), 2.0f);
    auto* joint = chest->gameObject()->AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(pelvis);
    joint->SetAnchor({0, -0.25f, 0});

    GameObject* copy = engine::Instantiate(doll, Vector3(10, 0, 0), Quaternion::identity());
    auto* copyChest = copy->transform()->Find("Pelvis/Chest")->gameObject()->GetComponent<Rigidbody>();
    auto* copyPelvis = copy->transform()->Find("Pelvis")->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(copyChest, chest);
    EXPECT_EQ(copyChest->GetComponent<engine::CharacterJoint>()->connectedBody(), copyPelvis);
    EXPECT_NEAR(copyPelvis->worldCenterOfMass().x, 10.0f, 1e-5f);

    copyPelvis->AddForce({0, 0, 6}, ForceMode::Impulse);
    world.Step(40);
    // The copy was pushed and the template was not; each chest still hangs on its own pelvis.
    EXPECT_GT(copyPelvis->transform()->position().z, 0.5f);
    EXPECT_NEAR(pelvis->transform()->position().z, 0.0f, 0.05f);
    for (auto [c, p] : {std::pair{chest, pelvis}, std::pair{copyChest, copyPelvis}}) {
        float apart =
            (c->transform()->TransformPoint({0, -0.25f, 0}) - p->transform()->TransformPoint({0, 0.25f, 0}))
                .magnitude();
        EXPECT_LT(apart, 0.05f);
    }
}

TEST(Rigidbody, LandsWhereAStaticColliderWasMovedAfterTheWorldStarted) {
    // Static colliders' bounds are only refreshed when they move: a floor moved once the world is
    // running must be met where it now is, and no longer where it was.
    TestWorld world(kStep);
    auto* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    auto* stay = Body(Box("Stays", {0, 2, 0}, {1, 1, 1}));
    world.Step(5);
    floor->transform()->SetPosition({10, -0.5f, 0});
    auto* moved = Body(Box("Moved", {10, 2, 0}, {1, 1, 1}));
    world.Step(80);
    EXPECT_LT(stay->transform()->position().y, -5.0f);
    EXPECT_NEAR(moved->transform()->position().y, 0.5f, 0.05f);
}
