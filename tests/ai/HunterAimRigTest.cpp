/*
 * Checks how a hunter's right arm is raised towards an aim point and where its shots leave from.
 * SetAiming gives the rig an aim point and says whether the arm should be up; on each step the rig
 * moves the arm weight, the hand target and the elbow hint, and the constraint in the builder's
 * graph bends the arm to them. That graph exists only a frame after the rig first runs, so tests
 * that need the arm step the world once before aiming. Expected poses are worked out from bone
 * positions read in the test, which is why the animator is frozen or switched off.
 */
#include "game/ai/HunterAimRig.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "game/ai/HunterTwoBoneIKConstraint.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using B = engine::HumanBodyBones;

namespace {

// The procedural humanoid holding its gun, with the aim rig; the animator holds still so that
// poses can be compared frame to frame.
struct RiggedHunter {
    GameObject* hunter = nullptr;
    HunterAimRig* rig = nullptr;
    engine::Animator* animator = nullptr;

    Transform* Bone(B bone) const { return animator->GetBoneTransform(bone); }
    Transform* Child(const std::string& path) const { return hunter->transform()->Find(path); }
};

// The aim rig is added last, when the bones, the animator and any gun are already there for it to
// find. Passing false leaves the hand without a gun.
RiggedHunter MakeRiggedHunter(bool gun = true) {
    content::HumanoidOptions options;
    options.gun = gun;
    options.ragdoll = false;
    RiggedHunter r;
    r.hunter = content::MakeHumanoid("Hunter AI", nullptr, engine::Color::white(), options);
    r.animator = r.hunter->GetComponent<engine::Animator>();
    r.animator->speed = 0.0f;
    r.rig = r.hunter->AddComponent<HunterAimRig>();
    return r;
}

// The arm constraint's weight: 0 leaves the animated pose alone, 1 brings the hand to its target.
float Weight(const RiggedHunter& r) {
    return r.rig->ArmConstraint()->weight();
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") against (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace

TEST(HunterAimRig, BuildsItsRigBelowTheHunterAndIsReadyOneFrameAfterItFirstRuns) {
    TestWorld world;
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(); });

    // Everything down to the builder's layer must exist before the first step, because the graph
    // is built from it on the next frame.
    Transform* rigRoot = r.Child("Hunter Shooting Rig");
    ASSERT_NE(rigRoot, nullptr);
    ASSERT_NE(rigRoot->gameObject()->GetComponent<engine::Rig>(), nullptr);
    EXPECT_EQ(rigRoot->localPosition(), Vector3::zero());
    EXPECT_EQ(r.rig->HandTarget(), r.Child("Hunter Shooting Rig/Right Hand Aim Target"));
    EXPECT_EQ(r.rig->ElbowHint(), r.Child("Hunter Shooting Rig/Right Elbow Hint"));
    Transform* ik = r.Child("Hunter Shooting Rig/Right Arm Shooting IK");
    ASSERT_NE(ik, nullptr);
    auto* constraint = ik->gameObject()->GetComponent<HunterTwoBoneIKConstraint>();
    ASSERT_EQ(constraint, r.rig->ArmConstraint());
    EXPECT_EQ(constraint->data.Root(), r.Bone(B::RightUpperArm));
    EXPECT_EQ(constraint->data.Mid(), r.Bone(B::RightLowerArm));
    EXPECT_EQ(constraint->data.Tip(), r.Bone(B::RightHand));
    EXPECT_EQ(constraint->data.Target(), r.rig->HandTarget());
    EXPECT_EQ(constraint->data.Hint(), r.rig->ElbowHint());
    // Starting at zero leaves the animated arm untouched until the hunter aims.
    EXPECT_EQ(constraint->weight(), 0.0f);

    auto* builder = r.hunter->GetComponent<engine::RigBuilder>();
    ASSERT_NE(builder, nullptr);
    // One layer only: the rig must register itself once, and be active, to take part in the graph.
    ASSERT_EQ(builder->layers.size(), 1u);
    EXPECT_EQ(builder->layers[0].rig.get(), rigRoot->gameObject()->GetComponent<engine::Rig>());
    EXPECT_TRUE(builder->layers[0].active);

    EXPECT_FALSE(r.rig->IsReady()) << "the graph is built a frame after the first run";
    EXPECT_FALSE(builder->isBuilt());
    world.Step();
    EXPECT_TRUE(r.rig->IsReady());
    EXPECT_TRUE(builder->isBuilt());
    EXPECT_TRUE(world.Log().Errors().empty());
    EXPECT_TRUE(world.Log().Warnings().empty());
}

TEST(HunterAimRig, FindsTheFirstGunDepthFirstIgnoringCaseAndHidesIt) {
    TestWorld world;
    struct Found {
        RiggedHunter r;
        Transform *spare, *big;
    };
    // The scene is put together by hand because the extra guns must hang under the hand before the
    // rig is added and searches for one.
    Found f = world.Build([] {
        content::HumanoidOptions options;
        options.ragdoll = false;
        RiggedHunter r;
        r.hunter = content::MakeHumanoid("Hunter AI", nullptr, engine::Color::white(), options);
        r.animator = r.hunter->GetComponent<engine::Animator>();
        Transform* hand = r.animator->GetBoneTransform(B::RightHand);
        // The holster comes first among these children, so a depth-first walk goes down to "Spare
        // GUN" before it reaches "big gun". A breadth-first walk would take "big gun", which sits
        // one level higher.
        Transform* holster = GameObject::Create("Holster", hand)->transform();
        Transform* spare = GameObject::Create("Spare GUN", holster)->transform();
        Transform* big = GameObject::Create("big gun", hand)->transform();
        r.rig = r.hunter->AddComponent<HunterAimRig>();
        return Found{r, spare, big};
    });
    EXPECT_EQ(f.r.rig->Gun(), f.spare);
    // Only the found gun is hidden. Hiding both, or the wrong one, would change what the player
    // sees in the hand.
    EXPECT_FALSE(f.spare->gameObject()->activeSelf());
    EXPECT_TRUE(f.big->gameObject()->activeSelf()) << "a later match is not the gun";
    f.r.rig->SetGunVisible(true);
    EXPECT_TRUE(f.spare->gameObject()->activeSelf());
}

TEST(HunterAimRig, WithoutAGunItWarnsOnceAndStillAims) {
    TestWorld world;
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(false); });
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"HunterAimRig could not find the existing Gun under the right hand."});
    // With no gun found this call must do nothing, and must not log a second warning.
    r.rig->SetGunVisible(true);
    world.Step();
    r.rig->SetAiming(true, r.hunter->transform()->position() + Vector3(0, 1.5f, 6));
    // Half a second is more than the 0.2 s the arm needs to rise, so the weight must have reached
    // 1.
    world.Advance(0.5f);
    EXPECT_EQ(Weight(r), 1.0f);
    EXPECT_EQ(world.Log().Warnings().size(), 1u);
}

TEST(HunterAimRig, WithoutAHumanoidArmItLogsAnErrorAndDisablesItself) {
    TestWorld world;
    HunterAimRig* rig = world.Build([] {
        auto* go = GameObject::Create("Hunter AI");
        // A bare animator has no humanoid bones, so the search for the right arm finds nothing.
        go->AddComponent<engine::Animator>();
        return go->AddComponent<HunterAimRig>();
    });
    EXPECT_FALSE(rig->enabled);
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{
                  "Hunter shooting rig requires a Humanoid right arm on the Hunter Animator."});
    // The arm is checked before any rig object is made, so a failed setup leaves no half-built rig
    // under the hunter.
    EXPECT_EQ(rig->transform()->Find("Hunter Shooting Rig"), nullptr);
    world.Advance(0.5f);
    EXPECT_FALSE(rig->IsReady());
    // Aiming only stores values, and the muzzle falls back to 1.35 m above the hunter.
    rig->SetAiming(true, Vector3(0, 1.35f, 10));
    // The hunter stands at the origin, so the fallback start is (0, 1.35, 0); the aim lies
    // straight ahead at the same height, and 0.42 m towards it gives (0, 1.35, 0.42).
    ExpectNear(rig->GetMuzzlePosition(Vector3(0, 1.35f, 10)), Vector3(0, 1.35f, 0.42f), 1e-5f, "muzzle");
}

TEST(HunterAimRig, TheArmWeightRisesAndFallsIn0_2SecondsWhileTheTargetFollowsTheAim) {
    // Steps of 0.05 s against a 0.2 s rise change the weight by 0.05 / 0.2 = 0.25 each time, which
    // gives the values listed below.
    TestWorld world(0.05f);
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(); });
    world.Step();
    ASSERT_TRUE(r.rig->IsReady());
    const Vector3 p(2, 1.6f, 8), q(-3, 1.2f, 6);
    r.rig->SetAiming(true, p);
    // The repeated 1.0 at the end shows that the weight stops at its limit; the repeated 0.0 in
    // the second loop does the same for the way down.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
        world.Step();
        EXPECT_FLOAT_EQ(Weight(r), expected);
    }
    r.rig->SetAiming(false, q);
    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}) {
        world.Step();
        EXPECT_FLOAT_EQ(Weight(r), expected);
        const Vector3 toTarget = r.rig->HandTarget()->position() - r.Bone(B::RightUpperArm)->position();
        // A dot product above 0.9999 allows less than one degree between the two directions, both
        // taken from the shoulder.
        EXPECT_GT(
            Vector3::Dot(toTarget.normalized(), (q - r.Bone(B::RightUpperArm)->position()).normalized()),
            0.9999f)
            << "the lowered arm keeps pointing at the new aim";
    }
}

TEST(HunterAimRig, PlacesTheHandTargetAlongTheAimAndTheElbowHintToItsLeft) {
    TestWorld world;
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(); });
    world.Step();
    r.animator->enabled = false;  // the shoulder stays where it is
    Transform* body = r.hunter->transform();
    // Turning the body by 30 degrees sets its forward and right apart from the world axes, so a
    // fallback that used world axes would fail the cases below.
    body->SetRotation(Quaternion::Euler(0, 30, 0));
    world.Step();
    // Read after the step that follows the turn, since every expected position below is an offset
    // from this shoulder point.
    const Vector3 s = r.Bone(B::RightUpperArm)->position();
    const float length = r.rig->ArmLength();
    ASSERT_GT(length, 0.3f);
    const Vector3 forward = body->forward(), right = body->right();
    struct Case {
        const char* name;
        Vector3 aim;
        Vector3 direction;  // expected aim direction
        Vector3 side;       // expected hint side
    };
    // Its hint side is the cross product with up: (4, 0.5, 3) gives (-3, 0, 4), normalized to
    // (-0.6, 0, 0.8), level and at right angles to the aim.
    const Vector3 ahead = (Vector3(4, 0.5f, 3)).normalized();
    // The last two cases have no direction to work from. An aim at the shoulder itself has zero
    // length, so the body's forward stands in. Straight up is parallel to the up axis, so the
    // cross product vanishes and the body's right becomes the hint side.
    const Case cases[] = {
        {"ordinary", s + Vector3(4, 0.5f, 3), ahead, Vector3::Cross(ahead, Vector3::up()).normalized()},
        {"at the shoulder", s, forward, Vector3::Cross(forward, Vector3::up()).normalized()},
        {"straight up", s + Vector3(0, 5, 0), Vector3::up(), right},
    };
    for (const Case& c : cases) {
        // Aiming is off, yet the goals must still follow the aim point; with the weight at zero
        // the arm itself is not moved.
        r.rig->SetAiming(false, c.aim);
        world.Step();
        // With an arm length of 0.5 m the hand target would lie 0.46 m along the aim, and the
        // elbow hint 0.225 m to the side and 0.075 m down.
        ExpectNear(r.rig->HandTarget()->position(), s + c.direction * (length * 0.92f), 1e-4f, c.name);
        EXPECT_LT(Quaternion::Angle(r.rig->HandTarget()->rotation(), Quaternion::LookRotation(c.direction)),
                  0.05f)
            << c.name;
        ExpectNear(r.rig->ElbowHint()->position(),
                   s + c.side * (0.45f * length) - Vector3::up() * (0.15f * length), 1e-4f, c.name);
    }
    // Left of the aim as seen from above: aiming along +z puts the hint on -x.
    r.rig->SetAiming(false, s + Vector3(0, 0, 5));
    world.Step();
    EXPECT_LT(r.rig->ElbowHint()->position().x, s.x - 0.1f);
}

TEST(HunterAimRig, TheArmJobPassesThroughAtZeroBlendsAtHalfAndReachesAtFullWeight) {
    TestWorld world;
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(); });
    world.Step();
    ASSERT_TRUE(r.rig->IsReady());
    r.rig->enabled = false;  // the test sets the weight and the goals itself
    auto* builder = r.hunter->GetComponent<engine::RigBuilder>();
    HunterTwoBoneIKConstraint* constraint = r.rig->ArmConstraint();
    const std::array<B, 3> arm{B::RightUpperArm, B::RightLowerArm, B::RightHand};

    // With the builder off for one step the bones show the plain animated pose. As the animator is
    // frozen, the same pose feeds the arm job in each later step, so it can serve as its known
    // input.
    builder->enabled = false;
    world.Step();
    std::array<Quaternion, 3> animated;
    for (size_t i = 0; i < 3; ++i)
        animated[i] = r.Bone(arm[i])->rotation();
    // A copy of positions and rotations, not references to bones, so it keeps the animated pose
    // while the job moves the arm.
    const engine::TwoBoneChain input{r.Bone(B::RightUpperArm)->position(),
                                     r.Bone(B::RightLowerArm)->position(),
                                     r.Bone(B::RightHand)->position(),
                                     animated[0],
                                     animated[1],
                                     animated[2]};
    builder->enabled = true;

    const Vector3 s = input.rootPosition;
    // The target is about 0.50 m from the shoulder. The last check, at full weight, holds only
    // while the arm can reach that far.
    r.rig->HandTarget()->SetPositionAndRotation(s + Vector3(0.1f, 0.2f, 0.45f),
                                                Quaternion::LookRotation(Vector3(0.1f, 0.2f, 0.45f)));
    r.rig->ElbowHint()->SetPosition(s + Vector3(-0.3f, -0.1f, 0.1f));

    // At zero the job must hand the pose on unchanged, even though the target and hint are already
    // placed well away from it.
    constraint->SetWeight(0.0f);
    world.Step();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LT(Quaternion::Angle(r.Bone(arm[i])->rotation(), animated[i]), 1e-3f)
            << "weight 0, bone " << i;

    constraint->SetWeight(0.5f);
    world.Step();
    // Solve works in place, so the chain starts as the animated pose and ends as the expected
    // result.
    engine::TwoBoneChain expected = input;
    engine::TwoBoneGoal goal;
    goal.targetPosition = r.rig->HandTarget()->position();
    goal.targetRotation = r.rig->HandTarget()->rotation();
    goal.hintPosition = r.rig->ElbowHint()->position();
    goal.positionWeight = 0.5f;
    goal.rotationWeight = 0.5f;
    // The hint counts for three quarters of the constraint's weight here: 0.75 × 0.5 = 0.375.
    // Position and rotation take the full 0.5.
    goal.hintWeight = 0.375f;
    engine::TwoBoneIK::Solve(expected, goal);
    ExpectNear(r.Bone(B::RightHand)->position(), expected.tipPosition, 1e-4f, "weight 0.5, hand");
    ExpectNear(r.Bone(B::RightLowerArm)->position(), expected.midPosition, 1e-4f, "weight 0.5, elbow");
    EXPECT_LT(Quaternion::Angle(r.Bone(B::RightHand)->rotation(), expected.tipRotation), 0.05f);

    constraint->SetWeight(1.0f);
    world.Step();
    // At full weight no solver result is needed for comparison: the hand must simply be at the
    // target, within a millimetre.
    ExpectNear(r.Bone(B::RightHand)->position(), r.rig->HandTarget()->position(), 1e-3f, "weight 1, hand");
}

TEST(HunterTwoBoneIKData, IsValidOnlyWithAllFiveAndAnUnbrokenChain) {
    TestWorld world;
    Transform* root = GameObject::Create("Upper")->transform();
    Transform* mid = GameObject::Create("Lower", root)->transform();
    Transform* tip = GameObject::Create("Hand", mid)->transform();
    Transform* target = GameObject::Create("Target")->transform();
    Transform* hint = GameObject::Create("Hint")->transform();
    Transform* stray = GameObject::Create("Stray")->transform();
    struct Case {
        const char* name;
        Transform *root, *mid, *tip, *target, *hint;
        bool valid;
    };
    // Each case spoils one thing in a valid set. A bone counts as being below itself, so using mid
    // as the tip is still an unbroken chain; a stray object fails because it is not under the bone
    // above it.
    const Case cases[] = {
        {"complete", root, mid, tip, target, hint, true},
        {"tip is mid", root, mid, mid, target, hint, true},
        {"no hint", root, mid, tip, target, nullptr, false},
        {"no target", root, mid, tip, nullptr, hint, false},
        {"no root", nullptr, mid, tip, target, hint, false},
        {"tip outside mid", root, mid, stray, target, hint, false},
        {"mid outside root", stray, mid, tip, target, hint, false},
    };
    for (const Case& c : cases) {
        HunterTwoBoneIKData data;
        data.SetRoot(c.root);
        data.SetMid(c.mid);
        data.SetTip(c.tip);
        data.SetTarget(c.target);
        data.SetHint(c.hint);
        EXPECT_EQ(data.IsValid(), c.valid) << c.name;
        // Resetting must clear the references even after the valid case, or old bones would stay
        // in use.
        data.SetDefaultValues();
        EXPECT_FALSE(data.IsValid());
        EXPECT_EQ(data.Root(), nullptr);
        EXPECT_EQ(data.Hint(), nullptr);
    }
}

TEST(HunterAimRig, DestroyingItClearsTheBuiltGraphAndLeavesTheRigObjects) {
    TestWorld world;
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(); });
    world.Step();
    // Fetched before the rig is destroyed; the builder is a separate component on the hunter, so
    // it outlives the rig and can still be asked afterwards.
    auto* builder = r.hunter->GetComponent<engine::RigBuilder>();
    ASSERT_TRUE(builder->isBuilt());
    engine::Destroy(r.rig);
    // The step lets the destruction take effect before the graph is checked.
    world.Step();
    EXPECT_FALSE(builder->isBuilt());
    // Only the component goes: the objects it created stay under the hunter, as they are not tied
    // to its lifetime.
    EXPECT_NE(r.Child("Hunter Shooting Rig/Right Arm Shooting IK"), nullptr);
    world.Step();  // the animator goes on without the rig
}

TEST(HunterAimRig, TheMuzzleLeaves0_42MetresFromTheHandTowardsTheAimButNeverPastIt) {
    TestWorld world;
    RiggedHunter r = world.Build([] { return MakeRiggedHunter(); });
    world.Step();
    // The quarter turn makes the body's forward +x, so the fallback at the hand cannot be mistaken
    // for the +z aim of the first case.
    r.hunter->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    const Vector3 hand = r.Bone(B::RightHand)->position();
    const Vector3 forward = r.hunter->transform()->forward();
    struct Case {
        const char* name;
        Vector3 aim;
        Vector3 muzzle;
    };
    // The muzzle goes 0.42 m along the unit direction from hand to aim: (3, 4, 0) has length 5, so
    // the offset is (0.252, 0.336, 0). An aim at the hand gives no direction and uses the body's
    // forward. An aim only 0.2 m away shortens the offset to 0.2 m, so the muzzle lands on the aim
    // point rather than beyond it.
    const Case cases[] = {
        {"far ahead", hand + Vector3(0, 0, 10), hand + Vector3(0, 0, 0.42f)},
        {"to one side", hand + Vector3(3, 4, 0), hand + Vector3(0.6f, 0.8f, 0) * 0.42f},
        {"at the hand", hand, hand + forward * 0.42f},
        {"within the barrel", hand + Vector3(0, 0, 0.2f), hand + Vector3(0, 0, 0.2f)},
    };
    for (const Case& c : cases)
        ExpectNear(r.rig->GetMuzzlePosition(c.aim), c.muzzle, 1e-5f, c.name);
}
