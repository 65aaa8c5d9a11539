/*
 * Steps particle systems through a TestWorld at a fixed 1/8 s and checks how many particles live,
 * where they are and whether the system still plays. MakeSystem hands most tests a stopped, empty
 * system that emits nothing by itself; a test then sets bursts or a rate and calls Play, or adds
 * particles at once with Emit. Particles emitted during a step are born at its end, so they start
 * ageing in the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::ParticleSystemStopBehavior;
using engine::Vector3;

namespace {

// Steps of 1/8 s add up exactly, so cycle and burst times land where written.
constexpr float kStep = 0.125f;

// Adding the component has already started it, so the Stop lets a test's own Play begin a cycle at
// time zero with no particles left over. A duration of 1 s is eight steps, and a lifetime of 10 s
// outlasts the tests that keep it, so no deaths disturb their counts.
ParticleSystem* MakeSystem(const char* name = "Die Particle", engine::Transform* parent = nullptr) {
    auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);  // it played on awake
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 10.0f;
    ps->emission.rateOverTime = 0.0f;
    return ps;
}

}  // namespace

TEST(ParticleSystem, BurstsFireAtTheirTimesInEveryCycleUpToTheMaximum) {
    TestWorld world(kStep);
    ParticleSystem* ps = MakeSystem();
    // A burst is time, count, cycles and interval, so the second fires 5 particles at 0.5, 0.625
    // and 0.75 s. A burst fires in the step that begins at its time: step 5 runs from 0.5 s and
    // gives 35. Step 9 begins the next 1 s cycle, where the burst of 30 takes 45 to 75.
    ps->emission.bursts = {{0.0f, 30, 1, 0.0f}, {0.5f, 5, 3, 0.125f}};
    ps->Play();
    const int expected[] = {30, 30, 30, 30, 35, 40, 45, 45, 75, 75, 75, 75, 80};
    for (int i = 0; i < 13; ++i) {
        world.Step();
        EXPECT_EQ(ps->particleCount(), expected[i]) << "after step " << i + 1;
    }
    // The burst due in step 14 would take 80 to 85; the cap lets in two of its five.
    ps->main.maxParticles = 82;
    world.Step();
    EXPECT_EQ(ps->particleCount(), 82);
}

TEST(ParticleSystem, RateOverTimeCarriesFractionsBetweenFrames) {
    TestWorld world(kStep);
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 10.0f;  // 1.25 a step
    ps->Play();
    // The running total is 1.25, 2.5, 3.75, 5 and so on, rounded down, so the fourth step emits
    // two. Dropping the fraction each step would end at 8, not 10.
    const int expected[] = {1, 2, 3, 5, 6, 7, 8, 10};
    for (int n : expected) {
        world.Step();
        EXPECT_EQ(ps->particleCount(), n);
    }
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetimeAndANonLoopingSystemThenStops) {
    TestWorld world(kStep);
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = false;
    ps->main.duration = 0.25f;
    // Four steps of life, counted from the end of step 1: the particles are 0.375 s old after step
    // 4, with 0.125 s left, and die in step 5. The system plays on until then, though it stops
    // emitting after step 2.
    ps->main.startLifetime = 0.5f;
    ps->emission.bursts = {{0.0f, 10, 1, 0.0f}};
    ps->Play();
    world.Step();  // born at the end of this frame
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isEmitting());
    world.Step();
    EXPECT_FALSE(ps->isEmitting()) << "the 0.25 s duration is over";
    EXPECT_TRUE(ps->isPlaying()) << "its particles still live";
    world.Step(2);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_NEAR(ps->GetParticles()[0].remainingLifetime, 0.125f, 1e-6);
    world.Step();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, RandomLifetimesLieBetweenTheirConstants) {
    TestWorld world(kStep);
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = ParticleSystem::MinMaxCurve(0.25f, 0.75f);
    ps->emission.bursts = {{0.0f, 200, 1, 0.0f}};
    ps->Play();
    world.Step();
    float shortest = 1.0f, longest = 0.0f;
    for (const auto& p : ps->GetParticles()) {
        shortest = std::min(shortest, p.startLifetime);
        longest = std::max(longest, p.startLifetime);
    }
    EXPECT_GE(shortest, 0.25f);
    EXPECT_LE(longest, 0.75f);
    // The bounds alone would pass if all particles shared one lifetime. With 200 evenly spread
    // draws, missing the lowest or the highest tenth of the range is next to impossible.
    EXPECT_LT(shortest, 0.3f);
    EXPECT_GT(longest, 0.7f);
    EXPECT_EQ(ps->main.startLifetime.constantMax, 0.75f);
    world.Step(3);  // 0.375 s old: some gone, some not
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 200);
}

TEST(ParticleSystem, StopLetsParticlesLiveOutOrClearsThemWithTheChildren) {
    TestWorld world(kStep);
    ParticleSystem* parent = MakeSystem("Effect");
    ParticleSystem* child = MakeSystem("Sparks", parent->transform());
    for (ParticleSystem* ps : {parent, child})
        ps->emission.bursts = {{0.0f, 4, 1, 0.0f}, {0.5f, 4, 1, 0.0f}};
    parent->Play();
    world.Step();
    EXPECT_TRUE(child->isPlaying()) << "played with its parent";
    EXPECT_EQ(child->particleCount(), 4);

    parent->Stop(false);
    // These are steps 2 to 6, and the 0.5 s burst falls in step 5. It doubles the child's count,
    // while the stopped parent skips it and keeps its first four, whose 10 s are far from over.
    world.Step(5);  // past the second burst
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_EQ(parent->particleCount(), 4) << "no new ones, the old ones live";
    EXPECT_TRUE(parent->IsAlive(false));
    EXPECT_EQ(child->particleCount(), 8) << "the child was not stopped";

    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());

    parent->Play();
    parent->Emit(3);
    EXPECT_EQ(parent->particleCount(), 3);
    parent->Clear();
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_TRUE(parent->isPlaying()) << "clearing keeps it playing";
}

TEST(ParticleSystem, OneSeedGivesOneRunAndParticlesLeaveTheEngineSequenceAlone) {
    struct Run {
        std::vector<Vector3> positions;
        uint32_t nextDraw;
    };
    // Each run draws from the engine's sequence when the component awakes, before autoSeed is
    // applied, and again at Play if autoSeed is true. The next draw is read after the steps, so a
    // particle that used the engine's sequence would shift it.
    auto run = [](uint32_t seed, bool autoSeed) {
        TestWorld world(kStep, seed);
        ParticleSystem* ps = MakeSystem();
        ps->useAutoRandomSeed = autoSeed;
        ps->randomSeed = 99;
        ps->main.startSpeed = ParticleSystem::MinMaxCurve(1.0f, 3.0f);
        ps->emission.rateOverTime = 40.0f;
        ps->Play();
        world.Step(6);
        Run r;
        for (const auto& p : ps->GetParticles())
            r.positions.push_back(p.position);
        r.nextDraw = engine::Random::NextUInt();
        return r;
    };
    Run a = run(5, true), b = run(5, true), c = run(6, true);
    // 40 a second is 5 a step, so six steps give 30. This also keeps the comparisons below from
    // passing on empty lists.
    EXPECT_EQ(a.positions.size(), 30u);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.positions, c.positions);
    // Only the seeds drawn at each play from a stop (on awake, then Play) came from the
    // engine's sequence.
    engine::Random::InitState(5);
    engine::Random::NextUInt();
    engine::Random::NextUInt();
    EXPECT_EQ(a.nextDraw, engine::Random::NextUInt());
    // A fixed seed ignores the engine's.
    EXPECT_EQ(run(5, false).positions, run(6, false).positions);
}

TEST(ParticleSystem, WorldParticlesStayWhereTheyWereBornAndLocalOnesFollow) {
    for (auto space :
         {engine::ParticleSystemSimulationSpace::World, engine::ParticleSystemSimulationSpace::Local}) {
        TestWorld world(kStep);
        ParticleSystem* ps = MakeSystem();
        ps->shape.enabled = false;  // from the centre along +Z
        ps->main.startSpeed = 2.0f;
        ps->main.simulationSpace = space;
        ps->transform()->SetPosition({10, 0, 0});
        ps->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // +Z turns to +X
        ps->Emit(1);
        world.Step(2);  // 0.25 s at 2 m/s
        // The system moves only after the particle has travelled 0.5 m along +X. In world space it
        // stays at 10 + 0.5; in local space its offset is added to the new position, giving (0.5,
        // 5, 0).
        ps->transform()->SetPosition({0, 5, 0});
        Vector3 at = ps->WorldPosition(ps->GetParticles()[0]);
        bool inWorld = space == engine::ParticleSystemSimulationSpace::World;
        Vector3 expected = inWorld ? Vector3(10.5f, 0, 0) : Vector3(0.5f, 5, 0);
        EXPECT_NEAR(at.x, expected.x, 1e-5);
        EXPECT_NEAR(at.y, expected.y, 1e-5);
        EXPECT_NEAR(at.z, expected.z, 1e-5);
    }
}

TEST(ParticleSystem, PlaysOnAwakeWhenItsObjectBecomesActiveAndOnlySimulatesThen) {
    TestWorld world(kStep);
    GameObject* holder = GameObject::Create("Effect");
    holder->SetActive(false);
    auto* ps = holder->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 8.0f;  // one a step
    world.Step(4);
    EXPECT_FALSE(ps->isPlaying());
    holder->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    world.Step(3);
    EXPECT_EQ(ps->particleCount(), 3);
    holder->SetActive(false);
    // Twenty steps are 2.5 s, longer than the 1 s lifetime, so particles that went on ageing while
    // inactive would all be gone.
    world.Step(20);
    EXPECT_EQ(ps->particleCount(), 3) << "frozen while inactive";
    engine::Time::SetTimeScale(0.0f);
    holder->SetActive(true);
    world.Step(4);
    EXPECT_EQ(ps->particleCount(), 3) << "scaled time stands still";
    ps->main.useUnscaledTime = true;
    world.Step(2);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST(ParticleSystem, ShapesPlaceAndAimParticlesWithinTheirBounds) {
    TestWorld world(kStep);
    ParticleSystem* ps = MakeSystem();
    ps->shape.radius = 0.5f;
    ps->Emit(200);
    float widest = 0.0f;
    for (const auto& p : ps->GetParticles()) {
        EXPECT_EQ(p.position.z, 0.0f);
        EXPECT_LE(Vector3(p.position.x, p.position.y, 0).magnitude(), 0.5f + 1e-6f);
        float angle = Vector3::Angle(Vector3::forward(), p.velocity);
        EXPECT_LE(angle, 25.0f + 1e-3f);
        widest = std::max(widest, angle);
        EXPECT_NEAR(p.velocity.magnitude(), 5.0f, 1e-4);
    }
    // Without this, a cone that sent every particle straight ahead would pass the 25 degree limit.
    EXPECT_GT(widest, 20.0f);
    ps->Clear();
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->Emit(200);
    int backwards = 0;
    for (const auto& p : ps->GetParticles()) {
        EXPECT_LE(p.position.magnitude(), 0.5f + 1e-6f);
        if (p.velocity.z < 0.0f) ++backwards;
    }
    EXPECT_GT(backwards, 50) << "a sphere sends particles every way";
}
