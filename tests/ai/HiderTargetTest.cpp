/*
 * Exercises the hider component: the shared count of hiders still in play, the catch that can
 * happen once, and what a catch does to ragdoll, colours, particles and controls. Small hiders are
 * built from boxes and bones, with the component usually added last so that it finds its
 * surroundings when it is created. The count and the listener list are static, so hooks are
 * registered before a world is built and a new world starts them empty. Other tests check the
 * sensing shape, the aim point and the measured speed.
 */
#include "game/ai/HiderTarget.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/GameStartup.h"
#include "game/character/PlayerPoseController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/painting/HexaSetter.h"
#include "game/painting/SelfPaintingController.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;

namespace {
// Declared ahead of the world in each test, because building a world runs the start-up stages and
// hooks registered later would miss them.
struct Registered {
    Registered() { RegisterGameStartupHooks(); }
};
}  // namespace

TEST(HiderTarget, TheCountFollowsEnableDisableAndCatch) {
    Registered hooks;
    TestWorld world;
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 0);
    auto* a = GameObject::Create("A")->AddComponent<HiderTarget>();
    auto* b = GameObject::Create("B")->AddComponent<HiderTarget>();
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 2);
    // Switching off the whole object counts like disabling the component: both take the hider out,
    // and switching back on returns it.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 1);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 2);

    std::vector<HiderTarget*> caught;
    HiderTarget::KnockedDown().Add([&caught](HiderTarget* h) {
        // A listener that ends the round when nobody is left needs the new count, so the order is
        // checked from inside the event.
        EXPECT_EQ(HiderTarget::RemainingActiveCount(), 1) << "the count drops before listeners hear of it";
        caught.push_back(h);
    });
    EXPECT_TRUE(a->Catch());
    EXPECT_FALSE(a->Catch());
    EXPECT_EQ(caught, std::vector<HiderTarget*>{a});
    // Turning a caught hider off and on must not register it again.
    a->enabled = false;
    a->enabled = true;
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 1) << "a caught hider never counts again";
}

TEST(HiderTarget, TheCountIsTheEnabledUncaughtHidersAndNeverGoesBelowZero) {
    // Steps on two hiders A and B, each followed by the count it leaves.
    struct Step {
        char hider;
        const char* what;  // "off", "on", "catch"
        int count;
    };
    // The third row catches a disabled hider: it has already left the count, so the catch takes
    // nothing off, and enabling it afterwards adds nothing because it is caught. The last row
    // brings the count to 0, then disables and catches once more to show that it stays there, and
    // B, never caught, brings it back to 1.
    const std::vector<std::vector<Step>> cases = {
        {{'A', "off", 1}, {'A', "on", 2}, {'A', "on", 2}},
        {{'A', "catch", 1}, {'A', "off", 1}, {'A', "on", 1}, {'A', "catch", 1}},
        {{'A', "off", 1}, {'A', "catch", 1}, {'A', "on", 1}},
        {{'A', "off", 1}, {'B', "off", 0}, {'B', "off", 0}, {'A', "catch", 0}, {'B', "on", 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Registered hooks;
        TestWorld world;
        auto* a = GameObject::Create("A")->AddComponent<HiderTarget>();
        auto* b = GameObject::Create("B")->AddComponent<HiderTarget>();
        ASSERT_EQ(HiderTarget::RemainingActiveCount(), 2);
        for (const Step& step : cases[i]) {
            HiderTarget* h = step.hider == 'A' ? a : b;
            const std::string what = step.what;
            if (what == "off") h->enabled = false;
            if (what == "on") h->enabled = true;
            if (what == "catch") h->Catch();
            EXPECT_EQ(HiderTarget::RemainingActiveCount(), step.count)
                << "case " << i << ": " << step.hider << " " << what;
        }
    }
}

TEST(HiderTarget, TheStartupHookEmptiesTheRegistry) {
    Registered hooks;
    {
        // The first world leaves a hider and a listener behind on purpose; the second must see
        // neither.
        TestWorld world;
        GameObject::Create("A")->AddComponent<HiderTarget>();
        HiderTarget::KnockedDown().Add([](HiderTarget*) {});
    }
    TestWorld world;  // runs the earliest start-up stage again
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), 0);
    EXPECT_EQ(HiderTarget::KnockedDown().Count(), 0u);
}

namespace {

using engine::Vector3;

// A renderer child of `size` metres, centred `centre` above the hider's origin.
engine::Renderer* BodyBox(GameObject* hider, Vector3 size, Vector3 centre, const char* name = "Body") {
    auto* body = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
    body->SetName(name);
    body->transform()->SetParent(hider->transform(), false);
    body->transform()->SetLocalPosition(centre);
    body->transform()->SetLocalScale(size);
    return body->GetComponent<engine::Renderer>();
}

// A ragdoll bone: a body with a box collider below `parent`.
engine::Rigidbody* Bone(const char* name, engine::Transform* parent, Vector3 local) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.2f, 0.2f, 0.2f));
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Left free to move, so that a kinematic bone later on can only be the work of the hider
    // component.
    body->SetIsKinematic(false);
    return body;
}

struct Ragdolled {
    HiderTarget* target;
    engine::Rigidbody* hips;
    engine::Rigidbody* head;
};

// A hider with a body and a two-bone ragdoll (hips at 1 m, head at 1.7 m).
Ragdolled RagdollHider() {
    auto* go = GameObject::Create("Hider");
    BodyBox(go, Vector3(0.5f, 1.8f, 0.3f), Vector3(0, 0.9f, 0));
    auto* hips = Bone("Hips", go->transform(), Vector3(0, 1, 0));
    auto* head = Bone("Head", hips->transform(), Vector3(0, 0.7f, 0));
    // The component is added after body and bones, since it collects and freezes the ragdoll at
    // its creation.
    return {go->AddComponent<HiderTarget>(), hips, head};
}

// Reads the renderer's property block, not its material, so it sees only colours set for this one
// renderer.
engine::Color BlockColor(const engine::Renderer* r, const char* property) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    return block.GetColor(engine::Shader::PropertyToID(property));
}

}  // namespace

TEST(HiderTarget, ACatchHappensOnceWithOneEventAndOneTraceLine) {
    Registered hooks;
    TraceRecorder trace;
    TestWorld world;
    auto h = world.Build(RagdollHider);
    // A second hider stays in play, which makes the traced number of remaining hiders 1 and not 0.
    GameObject::Create("Other")->AddComponent<HiderTarget>();
    int events = 0;
    HiderTarget::KnockedDown().Add([&](HiderTarget* caught) {
        EXPECT_EQ(caught, h.target);
        EXPECT_EQ(trace.Events("caught").size(), 1u) << "traced before the listeners run";
        ++events;
    });
    EXPECT_TRUE(h.target->Catch(Vector3(0, 1, 0), Vector3(0, 0, 1)));
    EXPECT_FALSE(h.target->Catch(Vector3(0, 1, 0), Vector3(0, 0, 1)));
    EXPECT_FALSE(h.target->Catch());
    EXPECT_EQ(events, 1);
    auto caught = trace.Events("caught");
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0]["obj"], "Hider");
    EXPECT_EQ(caught[0]["remaining"], 1);
}

TEST(HiderTarget, TheRagdollIsFrozenAtCreationAndFallsAtTheCatchPushedOnTheNearestBone) {
    struct Case {
        const char* what;
        Vector3 hit, direction;
        bool pushHead, pushHips;
    };
    // With the hips at 1 m and the head at 1.7 m, a hit at 1.75 m is 0.05 m from the head and 0.75
    // m from the hips. A hit at 0.9 m is 0.1 m from the hips and 0.8 m from the head.
    for (auto c :
         {Case{"a hit at the head pushes the head", {0, 1.75f, 0}, {0, 0, 2}, true, false},
          Case{"a hit at the hips pushes the hips", {0, 0.9f, 0}, {0, 0, 1}, false, true},
          Case{"a direction under 0.01 pushes nothing", {0, 1.75f, 0}, {0.005f, 0, 0}, false, false}}) {
        Registered hooks;
        TestWorld world;
        auto h = world.Build(RagdollHider);
        // Until the catch the bones must neither fall nor collide, so physics, gravity and
        // colliders are all checked as off.
        for (auto* body : {h.hips, h.head}) {
            EXPECT_TRUE(body->isKinematic());
            EXPECT_FALSE(body->useGravity());
            EXPECT_FALSE(body->detectCollisions());
            EXPECT_FALSE(body->GetComponent<engine::BoxCollider>()->enabled);
        }
        ASSERT_TRUE(h.target->Catch(c.hit, c.direction));
        for (auto* body : {h.hips, h.head}) {
            EXPECT_FALSE(body->isKinematic());
            EXPECT_TRUE(body->useGravity());
            EXPECT_TRUE(body->GetComponent<engine::BoxCollider>()->enabled);
        }
        // The speeds are read without stepping the world, so the push has to act within Catch()
        // itself.
        EXPECT_EQ(h.head->velocity().z > 0.1f, c.pushHead) << c.what;
        EXPECT_EQ(h.hips->velocity().z > 0.1f, c.pushHips) << c.what;
    }
}

TEST(HiderTarget, ABodyOnTheHidersOwnObjectIsNoRagdollAndNoBodiesWarnOnce) {
    Registered hooks;
    TestWorld world;
    auto* target = world.Build([] {
        auto* go = GameObject::Create("Hider");
        // This body belongs to the character, not to a ragdoll. Freezing it would disturb the
        // hider's own movement, so it must stay as it was set.
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(false);
        return go->AddComponent<HiderTarget>();
    });
    EXPECT_TRUE(target->RagdollBodies().empty());
    EXPECT_FALSE(target->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"HiderTarget could not find any child ragdoll rigidbodies. Create the "
                                       "ragdoll on this character before testing."});
    // A missing ragdoll costs a warning, not the catch: the call must succeed and log no error.
    EXPECT_TRUE(target->Catch(target->AimPoint(), Vector3(0, 0, 1)));
    EXPECT_TRUE(world.Log().Errors().empty());
}

TEST(HiderTarget, WithoutAColliderItMakesASensingCapsuleFromItsBody) {
    struct Case {
        const char* what;
        bool body;
        Vector3 size, centre;
        Vector3 capsuleCentre;
        float height, radius;
    };
    // The expected sizes agree with a radius of a quarter of width plus depth, capped at 0.45 of
    // the height. The person gives (0.5 + 0.3) / 4 = 0.2. The wide one would give 0.825 and is
    // held to 0.45. The flat one is raised to a height of 0.5 m, which holds its radius to 0.225.
    // Without a body, a fixed capsule 2 m high is used.
    for (auto c :
         {Case{"no body", false, {}, {}, {0, 1, 0}, 2.0f, 0.35f},
          Case{"a person", true, {0.5f, 1.8f, 0.3f}, {0, 0.9f, 0}, {0, 0.9f, 0}, 1.8f, 0.2f},
          Case{"a wide one", true, {3.0f, 1.0f, 0.3f}, {0, 0.5f, 0}, {0, 0.5f, 0}, 1.0f, 0.45f},
          Case{"a flat one", true, {0.8f, 0.1f, 0.8f}, {0, 0.05f, 0}, {0, 0.05f, 0}, 0.5f, 0.225f}}) {
        Registered hooks;
        TestWorld world;
        auto* target = world.Build([&] {
            auto* go = GameObject::Create("Hider");
            // Placed away from the origin so that the capsule's local centre and the world
            // positions below cannot be mistaken for each other.
            go->transform()->SetPosition(Vector3(4, 0, 2));
            if (c.body) BodyBox(go, c.size, c.centre);
            auto* t = go->AddComponent<HiderTarget>();
            t->aimHeightOffset = 0.25f;
            return t;
        });
        auto* capsule = target->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr) << c.what;
        EXPECT_EQ(target->sensingCollider, capsule);
        EXPECT_FALSE(capsule->isTrigger());
        EXPECT_LT(Vector3::Distance(capsule->center(), c.capsuleCentre), 1e-4f) << c.what;
        EXPECT_NEAR(capsule->height(), c.height, 1e-4f) << c.what;
        EXPECT_NEAR(capsule->radius(), c.radius, 1e-4f) << c.what;
        // The height offset moves the aim point alone; the perception box stays centred on the
        // capsule.
        const Vector3 world_centre = Vector3(4, 0, 2) + c.capsuleCentre;
        EXPECT_LT(Vector3::Distance(target->AimPoint(), world_centre + Vector3(0, 0.25f, 0)), 1e-3f)
            << c.what;
        EXPECT_LT(Vector3::Distance(target->PerceptionBounds().center, world_centre), 1e-3f) << c.what;
    }
}

TEST(HiderTarget, ThePerceptionBoxFallsBackFromTheColliderToTheBodyToAFixedBox) {
    Registered hooks;
    TestWorld world;
    auto* target = world.Build([] {
        auto* go = GameObject::Create("Hider");
        go->transform()->SetPosition(Vector3(1, 0, 0));
        // Collider and body differ in height, 3 m against 1.8 m, so the size of the box tells
        // which of them it came from.
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 3, 1));
        BodyBox(go, Vector3(0.5f, 1.8f, 0.5f), Vector3(0, 0.9f, 0));
        return go->AddComponent<HiderTarget>();
    });
    EXPECT_NEAR(target->PerceptionBounds().size().y, 3.0f, 1e-3f) << "the object's own collider";
    EXPECT_LT(Vector3::Distance(target->AimPoint(), Vector3(1, 0, 0)), 1e-3f) << "its centre, not 1 m up";
    // Clearing the references one after the other walks down the fallbacks. The aim point skips
    // the middle one: without a collider it goes straight to 1 m above the origin.
    target->sensingCollider = {};
    EXPECT_NEAR(target->PerceptionBounds().size().y, 1.8f, 1e-3f) << "the body";
    EXPECT_LT(Vector3::Distance(target->AimPoint(), Vector3(1, 1, 0)), 1e-3f)
        << "1 m up, the body not consulted";
    target->targetRenderer = {};
    // With nothing left to measure, the box is 0.7 by 2 by 0.7 m, centred 1 m above the hider's
    // position.
    EXPECT_LT(Vector3::Distance(target->PerceptionBounds().center, Vector3(1, 1, 0)), 1e-4f);
    EXPECT_LT(Vector3::Distance(target->PerceptionBounds().size(), Vector3(0.7f, 2, 0.7f)), 1e-4f);
}

TEST(HiderTarget, TheCaughtLookComesFromThePaintingControllerThenTheSetterElseTheFirstRenderer) {
    struct Case {
        const char* what;
        bool painting, setter;
        engine::Color body;  // the body's solid colour afterwards
    };
    const engine::Color caught(0.2f, 0.3f, 0.4f, 1);
    // In the third row both controllers act and the setter comes second, so its caught colour
    // covers the white of the painting controller.
    for (auto c : {Case{"painting: all white", true, false, engine::Color::white()},
                   Case{"setter: the caught colour", false, true, caught},
                   Case{"both: the painting controller's look, then the setter's", true, true, caught},
                   Case{"neither: the fallback", false, false, caught}}) {
        Registered hooks;
        painting_fixture::Process flags;
        TestWorld world;
        struct Built {
            HiderTarget* target;
            engine::Renderer* body;
            engine::Renderer* hat;
        };
        auto b = world.Build([&] {
            // The painting scene's body, with the hider on it.
            painting_fixture::Scene scene = painting_fixture::Build();
            GameObject* go = scene.body->gameObject();
            // A second renderer, there to show that the fallback colours the first one and leaves
            // the others alone.
            auto* hat = BodyBox(go, Vector3(0.2f, 0.2f, 0.2f), Vector3(0, 2, 0), "Hat");
            auto* t = go->AddComponent<HiderTarget>();
            t->caughtColor = caught;
            if (c.painting) t->selfPaintingController = scene.painting;
            if (c.setter) {
                auto* setter = go->AddComponent<HexaSetter>();
                // Shader and renderer are given to the setter before the catch, which is when it
                // has to apply the colour.
                setter->paintSurfaceShader = engine::Shader::Find("Painting/Paint Surface");
                setter->targetRenderer = scene.body;
                t->solidColorController = setter;
            }
            return Built{t, scene.body, hat};
        });
        b.target->Catch();
        if (c.painting || c.setter) {
            // On the body's own copies of its materials.
            const auto& materials = b.body->sharedMaterials();
            ASSERT_FALSE(materials.empty());
            // Every material is checked because a body can have several, and one left out would
            // show its old paint.
            for (const auto& m : materials) {
                EXPECT_EQ(m->GetColor("_SolidPaintColor"), c.body) << c.what;
                EXPECT_FLOAT_EQ(m->GetFloat("_SolidPaintCoverage"), 1.0f) << c.what;
            }
            // A controller writes to materials; a block left on the renderer would override those
            // values when drawing.
            EXPECT_FALSE(b.body->HasPropertyBlock()) << c.what;
        } else {
            EXPECT_EQ(BlockColor(b.body, "_SolidPaintColor"), c.body) << c.what;
            EXPECT_EQ(BlockColor(b.body, "_BaseColor"), c.body) << c.what;
            engine::MaterialPropertyBlock block;
            // The fallback sets the coverage along with the colour: a solid colour with no
            // coverage would not show on a painted surface.
            b.body->GetPropertyBlock(block);
            EXPECT_FLOAT_EQ(block.GetFloat(HiderTarget::SolidPaintCoverageId()), 1.0f) << c.what;
        }
        EXPECT_FALSE(b.hat->HasPropertyBlock()) << "only the first renderer: " << c.what;
    }
}

TEST(HiderTarget, TheDieParticleIsFoundByItsExactNameStoppedAtCreationAndPlayedAtTheCatch) {
    struct Case {
        const char* name;
        bool found;
    };
    // The name must match in full and in case: neither lower case nor a trailing "s" is accepted.
    for (auto c : {Case{"Die Particle", true}, Case{"die particle", false}, Case{"Die Particles", false}}) {
        Registered hooks;
        TestWorld world;
        struct Built {
            HiderTarget* target;
            engine::ParticleSystem* effect;
        };
        auto b = world.Build([&] {
            auto* go = GameObject::Create("Hider");
            auto* fx = GameObject::Create(c.name, go->transform());
            auto* ps = fx->AddComponent<engine::ParticleSystem>();
            ps->main.playOnAwake = true;
            // The effect starts on an inactive object, so the search has to include inactive
            // children and the catch has to activate the object before playing.
            fx->SetActive(false);
            return Built{go->AddComponent<HiderTarget>(), ps};
        });
        EXPECT_EQ(b.target->dieParticle, c.found ? b.effect : nullptr) << c.name;
        EXPECT_FALSE(b.effect->isPlaying());
        b.target->Catch();
        // When the name does not match, the object must stay inactive, as the catch has no effect
        // to play.
        EXPECT_EQ(b.effect->gameObject()->activeSelf(), c.found) << c.name;
        EXPECT_EQ(b.effect->isPlaying(), c.found) << c.name;
    }
}

TEST(HiderTarget, ACatchTakesControlAwayAndTheSpeedKeepsBeingMeasured) {
    Registered hooks;
    TestWorld world(0.02f);
    auto* target = world.Build([] {
        auto* go = GameObject::Create("Hider");
        go->AddComponent<WallClimbController>();  // with its character controller and locomotion
        go->AddComponent<PlayerPoseController>();
        go->AddComponent<engine::NavMeshAgent>();
        return go->AddComponent<HiderTarget>();
    });
    // The existing character controller serves as the sensing shape, so no extra capsule is
    // needed.
    EXPECT_EQ(target->sensingCollider, target->GetComponent<engine::CharacterController>());
    // Moving 1 m a frame: raw speed 50 m/s, smoothed by 1 - e^(-0.16) a frame.
    const float k = 1.0f - std::exp(-8.0f * 0.02f);
    target->transform()->SetPosition(Vector3(1, 0, 0));
    world.Step();
    EXPECT_NEAR(target->MotionSpeed(), k * 50.0f, 1e-3f);
    target->Catch();
    // Everything that could still move or pose the body is off, so that it cannot fight the
    // ragdoll. The hider component stays enabled, which keeps the speed measured.
    EXPECT_FALSE(target->GetComponent<ThirdPersonController>()->enabled);
    EXPECT_FALSE(target->GetComponent<WallClimbController>()->enabled);
    EXPECT_FALSE(target->GetComponent<PlayerPoseController>()->enabled);
    EXPECT_FALSE(target->GetComponent<engine::CharacterController>()->enabled);
    EXPECT_FALSE(target->GetComponent<engine::NavMeshAgent>()->enabled);
    EXPECT_FALSE(target->GetComponent<engine::Animator>()->enabled);
    EXPECT_TRUE(target->enabled);
    const float before = target->MotionSpeed();
    world.Step();
    // The hider stands still in this frame, so the measured speed decays by the same factor: about
    // 7.39 becomes 6.30 m/s.
    EXPECT_NEAR(target->MotionSpeed(), before * (1.0f - k), 1e-3f) << "still measured after the catch";
}
