/*
 * Checks the hunter's brain from outside, in small worlds made for each test: its set-up, the
 * start and end of a hunt, turning and walking, pauses, disabling and shots. A test registers the
 * start-up hooks, makes a world, builds floor and hunter in one Build call and then steps the
 * clock; the hooks must come before the world. Results are read from the brain's accessors, its
 * agent and animator, the world's log and the recorded trace events. Where a check follows a call
 * with no step between, it also demands that the call takes effect at once.
 */
#include "game/ai/HunterBrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using hunter_test::Hunter;
using hunter_test::MakeHunter;
using State = HunterBrain::HunterState;

namespace {

// Compared whole with the logged errors, so a change of wording in the brain must be made here
// too.
const std::string kNoMesh =
    "Hunter AI could not find the baked GamePlay NavMesh. Re-bake GamePlay/NavMesh if the level changed.";
const std::string kMissingParts = "HunterBrain requires an Animator and a HunterAimRig on its object.";

// Only whole lines count: a message with extra text around it gives 0, not 1.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Steps until `done` or `seconds` pass; false when time ran out.
bool StepUntil(TestWorld& world, const std::function<bool()>& done, float seconds) {
    // The quotient is cut to a whole number, so one step is added to cover the rest: 0.05 s at
    // steps of 0.02 s gives 2 + 1 = 3 steps. The condition is tested before each step, so one that
    // already holds moves nothing.
    for (int i = 0; i < static_cast<int>(seconds / world.FixedStep()) + 1; ++i) {
        if (done()) return true;
        world.Step();
    }
    // The loop's last step has not been tested yet.
    return done();
}

// The heading in degrees. It can wrap at a full turn, so two headings are compared through
// DeltaAngle, not by plain subtraction.
float Yaw(const Hunter& h) {
    return h.go->transform()->eulerAngles().y;
}

}  // namespace

TEST(HunterBrain, CreationConfiguresItsAgentSoThatOnlyTheBrainTurnsTheBody) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        // No hunt is started, so the values below are those of creation alone.
        hunter_test::FlatFloor();
        return MakeHunter({0, 0, 0}, false);
    });
    EXPECT_EQ(h.brain->Agent(), h.agent);
    // The brain must take up an agent that is already there; a second one would also try to move
    // the body.
    EXPECT_EQ(h.go->GetComponents<engine::NavMeshAgent>().size(), 1u);
    EXPECT_EQ(h.brain->animator.get(), h.animator);
    EXPECT_EQ(h.brain->aimRig.get(), h.rig);
    EXPECT_FALSE(h.agent->updateRotation);
    // The same 2.35 m/s is the divisor in the test of the Speed parameter, and the turn speed of
    // 420 degrees a second bounds the turning test; change them together.
    EXPECT_FLOAT_EQ(h.agent->speed, 2.35f);
    EXPECT_FLOAT_EQ(h.agent->acceleration, 10.0f);
    EXPECT_FLOAT_EQ(h.agent->angularSpeed, 420.0f);
    EXPECT_FLOAT_EQ(h.agent->radius, 0.3f);
    EXPECT_FLOAT_EQ(h.agent->height, 2.0f);
    EXPECT_FLOAT_EQ(h.agent->stoppingDistance, 0.65f);
    EXPECT_TRUE(h.agent->autoBraking);
    EXPECT_TRUE(h.animator->GetBool("IsGrounded"));
    EXPECT_FALSE(h.animator->GetBool("IsCrouching"));
    EXPECT_FALSE(h.animator->GetBool("IsCrawling"));
    EXPECT_EQ(h.brain->CurrentState(), "Dormant");
    EXPECT_FALSE(h.GunShown());
    EXPECT_TRUE(world.Log().Errors().empty());
    EXPECT_TRUE(world.Log().Warnings().empty());

    // Without an agent of its own it adds one.
    GameObject* bare = content::MakeHumanoid("Bare", nullptr, engine::Color::white(), {});
    // The rig goes on before the brain, which needs both it and the animator on its object.
    bare->AddComponent<HunterAimRig>();
    bare->AddComponent<HunterBrain>();
    EXPECT_NE(bare->GetComponent<engine::NavMeshAgent>(), nullptr);
}

TEST(HunterBrain, WithoutItsAnimatorOrAimRigItLogsOnceAndStaysOff) {
    hunter_test::Hooks hooks;
    // The first pass has the rig but no animator, the second the animator but no rig, so each part
    // is shown to be required by itself.
    for (bool withAnimator : {false, true}) {
        TestWorld world;
        HunterBrain* brain = world.Build([withAnimator] {
            hunter_test::FlatFloor();
            GameObject* go = withAnimator
                                 ? content::MakeHumanoid("Hunter AI", nullptr, engine::Color::white(), {})
                                 : GameObject::Create("Hunter AI");
            if (!withAnimator) go->AddComponent<HunterAimRig>();
            auto* b = go->AddComponent<HunterBrain>();
            // The brain is told to hunt and a hider is in play, so nothing but the missing part
            // can keep it dormant.
            b->startHunting = true;
            GameObject::Create("Hider")->AddComponent<HiderTarget>();
            return b;
        });
        // A whole second of steps, so that an error repeated on each update would raise the count
        // above 1.
        world.Advance(1.0f);
        EXPECT_FALSE(brain->enabled);
        EXPECT_EQ(Count(world.Log().Errors(), kMissingParts), 1) << "animator " << withAnimator;
        EXPECT_EQ(brain->CurrentState(), "Dormant");
        EXPECT_FALSE(brain->IsHunting());
    }
}

TEST(HunterBrain, AHuntStartsFromTheSceneAndRestartsWhenToggled) {
    hunter_test::Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({0, 0, 0}, true);
    });
    // No step has been made yet: Build itself already runs the start of the hunt.
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
    EXPECT_TRUE(h.brain->IsHunting());
    EXPECT_TRUE(h.GunShown());
    EXPECT_TRUE(h.agent->hasPath());
    EXPECT_FALSE(h.agent->isStopped());
    EXPECT_EQ(trace.Events("patrol_map").size(), 1u);
    EXPECT_EQ(trace.Events("patrol").size(), 1u);
    // The exact list shows that the hunt enters its first walk directly, with no other state
    // traced on the way.
    ASSERT_EQ(trace.Strings("hunter_state", "state"), std::vector<std::string>{"PatrolTravel"});

    world.Advance(5.0f);
    h.brain->startHunting = false;
    // The flag is only a request; the brain acts on it in its next update.
    world.Step();
    EXPECT_EQ(h.brain->State(), State::Dormant);
    EXPECT_FALSE(h.GunShown());
    EXPECT_TRUE(h.agent->isStopped());
    EXPECT_FALSE(h.agent->hasPath());

    world.Advance(2.0f);
    h.brain->startHunting = true;
    world.Step();
    EXPECT_TRUE(h.brain->IsHunting());
    EXPECT_TRUE(h.GunShown());
    EXPECT_EQ(h.brain->CommittedFloorIndex(), 0);
    EXPECT_EQ(h.brain->CornersChosenOnCommittedFloor(), 0);
    // The commitment to a floor starts afresh. A deadline kept from the first start would fall
    // about 7 s short, the 5 s of hunting and 2 s of rest in between.
    EXPECT_NEAR(h.brain->PauseShiftedTimers().floorCommitUntil, engine::Time::time() + 18.0f, 0.02f);
    EXPECT_EQ(trace.Events("patrol_map").size(), 1u) << "the sectors are built once";
    EXPECT_TRUE(world.Log().Warnings().empty());
}

TEST(HunterBrain, AHuntThatFindsNoMeshNearbyLogsOnceAndStaysDormant) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* name;
        bool mesh;
        Vector3 at;
    };
    // The first case has a floor with a collider but never bakes it. The second has a mesh, but
    // 3.5 m away, beyond the 3 m within which a hunter is placed on it.
    for (Case c : {Case{"no mesh", false, {0, 0, 0}}, Case{"3.5 m above the floor", true, {0, 3.5f, 0}}}) {
        TestWorld world;
        Hunter h = world.Build([c] {
            if (c.mesh)
                hunter_test::FlatFloor();
            else
                hunter_test::Slab("Ground", -8, 8, -8, 8);
            return MakeHunter(c.at, true);
        });
        // Equality with a one-element list over 10 s allows no second error. The brain clears
        // startHunting when it fails, so the request does not stand to be tried again.
        world.Advance(10.0f);
        EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{kNoMesh}) << c.name;
        EXPECT_FALSE(h.brain->startHunting) << c.name;
        EXPECT_EQ(h.brain->State(), State::Dormant) << c.name;
        EXPECT_FALSE(h.GunShown()) << c.name;
        // A failed start must not move the hunter either.
        EXPECT_EQ(h.Position(), c.at) << c.name;
    }
}

TEST(HunterBrain, AHunterWithin3MetresOfTheMeshIsPlacedOnIt) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({10.2f, 0, 0}, true);  // 2.2 m beyond the edge of the floor
    });
    EXPECT_TRUE(world.Log().Errors().empty());
    EXPECT_TRUE(h.agent->isOnNavMesh());
    EXPECT_TRUE(h.brain->IsHunting());
    // The floor ends at x 8 and the bake keeps the agent's radius of 0.3 m from its edge, so the
    // nearest mesh is near x 7.7, about 2.5 m from the start and inside the 3 m.
    EXPECT_LT(h.Position().x, 8.0f);
}

TEST(HunterBrain, TheHuntCompletesWhenNoHiderIsLeftInPlay) {
    hunter_test::Hooks hooks;
    for (bool catchDuringHunt : {true, false}) {
        TestWorld world;
        Hunter h = world.Build([catchDuringHunt] {
            hunter_test::FlatFloor();
            // The flag also decides whether a hider is made at all. With none, the hunt is
            // complete as soon as it starts, which is why that pass needs no step.
            return MakeHunter({0, 0, 0}, true, catchDuringHunt);
        });
        if (catchDuringHunt) {
            world.Advance(1.0f);
            ASSERT_TRUE(h.brain->IsHunting());
            // The catch is made from outside the brain, which notices it in the following update.
            h.bystander->Catch();
            world.Step();
        }
        EXPECT_TRUE(h.brain->HuntComplete());
        EXPECT_FALSE(h.brain->startHunting);
        EXPECT_FALSE(h.brain->IsHunting());
        EXPECT_EQ(h.brain->State(), State::Dormant);
        EXPECT_FALSE(h.GunShown());
        EXPECT_TRUE(h.agent->isStopped());
    }
}

TEST(HunterBrain, TheBodyTurnsTowardsWhereItWalksAtItsTurnSpeedAndScansClockwise) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        auto hunter = MakeHunter({0, 0, 0}, true);
        hunter.go->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        return hunter;
    });
    // The most one step may turn, 8.4 degrees at a step of 0.02 s; the small addition absorbs
    // rounding in the angle.
    const float maxStep = 420.0f * world.FixedStep() + 0.01f;
    bool faced = false;
    // Stops when the walk ends, because the scan turns by another rule and would not face the
    // walk.
    for (int i = 0; i < 60 && h.brain->State() == State::PatrolTravel; ++i) {
        const Quaternion before = h.go->transform()->rotation();
        world.Step();
        EXPECT_LE(Quaternion::Angle(before, h.go->transform()->rotation()), maxStep);
        Vector3 desired = h.agent->desiredVelocity();
        desired.y = 0;
        // Below 0.1 m/s the direction of the walk means little, and normalising a vector near zero
        // gives no heading to compare with.
        if (desired.sqrMagnitude() > 0.01f &&
            Vector3::Angle(h.go->transform()->forward(), desired.normalized()) < 1.0f)
            faced = true;
    }
    EXPECT_TRUE(faced) << "the body faces its walk";

    ASSERT_TRUE(StepUntil(
        world, [&] { return h.brain->State() == State::PatrolSearch; }, 20.0f));
    // One step goes by first, so that the measured one lies wholly within the scan.
    world.Step();
    const float before = Yaw(h);
    world.Step();
    // A positive difference is a clockwise turn seen from above. At a step of 0.02 s it is 1.1
    // degrees, and DeltaAngle still gives that for a turn from 359.5 to 0.6.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw(h)), 55.0f * world.FixedStep(), 0.01f);
}

TEST(HunterBrain, TheSpeedParameterFollowsTheWalkDamped) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({-6, 0, -6}, true);
    });
    world.Step(3);
    const float first = h.animator->GetFloat("Speed");
    // The parameter aims at the share of full walking speed, 1 at 2.35 m/s.
    const float target = h.agent->velocity().magnitude() / 2.35f;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, target) << "damped, not set";
    world.Advance(0.8f);
    // A near sector may be reached within the 0.8 s; the value is then already falling and is not
    // compared.
    if (h.brain->State() == State::PatrolTravel) {
        EXPECT_NEAR(h.animator->GetFloat("Speed"), h.agent->velocity().magnitude() / 2.35f, 0.1f);
    }
    ASSERT_TRUE(StepUntil(
        world, [&] { return h.brain->State() == State::PatrolSearch; }, 20.0f));
    // Standing for the search, the damped value needs time to run down to nothing.
    world.Advance(1.0f);
    EXPECT_LT(h.animator->GetFloat("Speed"), 0.01f);
}

TEST(HunterBrain, APauseShiftsItsTimersAndSectorVisitsByThePausedSpanAndHoldsItStill) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({0, 0, 0}, true);
    });
    // A completed search, so that a sector and the floor carry visit times.
    ASSERT_TRUE(StepUntil(
        world, [&] { return h.brain->Patrol().floorLastSearched[0] > 0.0f; }, 30.0f));
    world.Advance(0.5f);
    // Both are copies, so the shift made on resume cannot change what it is compared with.
    const HunterBrain::Timers before = h.brain->PauseShiftedTimers();
    const HunterBrain::PatrolLayout layoutBefore = h.brain->Patrol();
    const State stateBefore = h.brain->State();
    const Vector3 at = h.Position();

    h.brain->SetPaused(true);
    // The span is 4 + 6 = 10 s. If the second request restarted it, the timers would move by only
    // 6 s.
    world.Advance(4.0f);
    h.brain->SetPaused(true);  // a second pause request does not restart the span
    h.brain->startHunting = false;
    world.Advance(6.0f);
    EXPECT_EQ(h.Position(), at) << "paused, it stands";
    EXPECT_TRUE(h.agent->isStopped());
    EXPECT_EQ(h.brain->State(), stateBefore) << "startHunting is not looked at while paused";
    // Put back before the resume, as the brain would otherwise end the hunt once it looks at the
    // flag again.
    h.brain->startHunting = true;
    const float span = 10.0f;
    h.brain->SetPaused(false);

    const HunterBrain::Timers after = h.brain->PauseShiftedTimers();
    struct Timer {
        const char* name;
        // A pointer to member lets one loop compare the timers by name; a new timer that a pause
        // shifts needs an entry below.
        float HunterBrain::Timers::*field;
    };
    for (Timer t : {Timer{"lastSeenTime", &HunterBrain::Timers::lastSeenTime},
                    Timer{"nextPerceptionTime", &HunterBrain::Timers::nextPerceptionTime},
                    Timer{"nextShotTime", &HunterBrain::Timers::nextShotTime},
                    Timer{"attackReadyTime", &HunterBrain::Timers::attackReadyTime},
                    Timer{"patrolWaitUntil", &HunterBrain::Timers::patrolWaitUntil},
                    Timer{"nextRepathTime", &HunterBrain::Timers::nextRepathTime},
                    Timer{"nextHearingReactionTime", &HunterBrain::Timers::nextHearingReactionTime},
                    Timer{"nextWhistleReactionTime", &HunterBrain::Timers::nextWhistleReactionTime},
                    Timer{"floorCommitUntil", &HunterBrain::Timers::floorCommitUntil},
                    Timer{"stateDeadline", &HunterBrain::Timers::stateDeadline}})
        EXPECT_NEAR(after.*t.field, before.*t.field + span, 0.02f) << t.name;
    for (size_t i = 0; i < layoutBefore.patrolLastVisited.size(); ++i)
        EXPECT_NEAR(h.brain->Patrol().patrolLastVisited[i], layoutBefore.patrolLastVisited[i] + span, 0.02f);
    // Unlike the sector visits, the floors' search times are not shifted, so they age by the
    // paused span.
    EXPECT_EQ(h.brain->Patrol().floorLastSearched, layoutBefore.floorLastSearched);

    // Resuming an unpaused hunter changes nothing.
    h.brain->SetPaused(false);
    EXPECT_NEAR(h.brain->PauseShiftedTimers().floorCommitUntil, after.floorCommitUntil, 1e-4f);
    world.Advance(6.0f);
    EXPECT_NE(h.Position(), at) << "it patrols on after the resume";
}

TEST(HunterBrain, AHunterReleasedDuringAPauseStandsUntilTheResume) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        auto hunter = MakeHunter({0, 0, 0}, false);
        // Switched off before its start runs, so that the hunt begins only after the calls below.
        hunter.go->SetActive(false);
        return hunter;
    });
    // The match's release while paused: switched on, told to hunt and paused again before it runs.
    h.go->SetActive(true);
    h.brain->startHunting = true;
    h.brain->SetPaused(true);
    world.Step();
    // The hunt starts and a sector is chosen despite the pause; only the agent is held.
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
    EXPECT_TRUE(h.agent->isStopped());
    world.Advance(3.0f);
    EXPECT_LT(Vector3::Distance(h.Position(), Vector3(0, 0, 0)), 0.06f);
    h.brain->SetPaused(false);
    // The resume itself frees the agent, before the next update.
    EXPECT_FALSE(h.agent->isStopped());
    world.Advance(2.0f);
    EXPECT_GT(Vector3::Distance(h.Position(), Vector3(0, 0, 0)), 0.5f);
}

TEST(HunterBrain, DisablingItStopsTheAgentAndHidesTheGunButKeepsTheHunt) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        return MakeHunter({0, 0, 0}, true);
    });
    world.Step();
    h.brain->enabled = false;
    // Checked without a step: switching the brain off must do this itself, as it gets no further
    // updates.
    EXPECT_TRUE(h.agent->isStopped());
    EXPECT_FALSE(h.GunShown());
    EXPECT_TRUE(h.brain->startHunting);
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
    const Vector3 at = h.Position();
    world.Advance(1.0f);
    // The allowance covers braking: at 10 m/s² a stop from 2.35 m/s takes 2.35² / 20, about 0.28
    // m.
    EXPECT_LT(Vector3::Distance(h.Position(), at), 0.3f) << "no one sets it moving again";
}

TEST(HunterBrain, ItsShotsLeaveTheMuzzleAndACloseShotInsideTheTargetCatchesIt) {
    hunter_test::Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    Hunter h = world.Build([] {
        hunter_test::FlatFloor();
        // Not hunting, so the shots traced are those fired here by hand.
        return MakeHunter({0, 0, 0}, false);
    });
    world.Step();
    const Vector3 hand = h.animator->GetBoneTransform(engine::HumanBodyBones::RightHand)->position();
    const Vector3 forward = h.go->transform()->forward();

    // A hider 6 m ahead: the shot leaves 0.42 m from the hand towards its aim point.
    GameObject* far = GameObject::Create("Hider Far");
    far->transform()->SetPosition(Vector3(0, 0, 6));
    auto* capsule = far->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    auto* farTarget = far->AddComponent<HiderTarget>();
    const Vector3 aim = farTarget->AimPoint();
    h.brain->FireProjectile(aim);
    auto shots = trace.Events("shot");
    ASSERT_EQ(shots.size(), 1u);
    const Vector3 muzzle(shots[0]["pos"][0], shots[0]["pos"][1], shots[0]["pos"][2]);
    // The start is measured along the line from the hand to the aim point, not along the body's
    // forward.
    EXPECT_LT(Vector3::Distance(muzzle, hand + (aim - hand).normalized() * 0.42f), 2e-3f);
    EXPECT_EQ(shots[0]["owner"], "Hunter AI");
    world.Advance(1.0f);
    EXPECT_TRUE(farTarget->IsCaught());

    // A small target whose middle lies 0.25 m ahead of the hand, closer than the barrel is long.
    GameObject* near = GameObject::Create("Hider Near");
    // A start 0.42 m out would lie 0.17 m past the middle of this target and 0.07 m past its far
    // side, so the shot would fly away from it.
    near->transform()->SetPosition(hand + forward * 0.25f);
    near->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    auto* nearTarget = near->AddComponent<HiderTarget>();
    // Drops the first shot's events, so that index 0 below is the second shot.
    trace.Clear();
    h.brain->FireProjectile(near->transform()->position());
    shots = trace.Events("shot");
    ASSERT_EQ(shots.size(), 1u);
    const Vector3 start(shots[0]["pos"][0], shots[0]["pos"][1], shots[0]["pos"][2]);
    EXPECT_LT(Vector3::Distance(start, near->transform()->position()), 2e-3f)
        << "it leaves from the aim point";
    const Vector3 flight(shots[0]["dir"][0], shots[0]["dir"][1], shots[0]["dir"][2]);
    // Start and aim point coincide here, so the direction cannot come from the line between them.
    // The bound allows about 8 degrees off forward.
    EXPECT_GT(Vector3::Dot(flight, forward), 0.99f) << "never back towards the hunter";
    // One step is enough, as the shot begins inside the collider.
    world.Step();
    EXPECT_TRUE(nearTarget->IsCaught());
    const auto ends = trace.Events("shot_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["hider"], "Hider Near");
}
