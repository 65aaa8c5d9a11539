/*
 * Checks limb IK on a test skeleton, first through an Animator and last by calling the two-bone
 * solver directly. The Animator tests mostly follow one path: BentLimbs holds a fixed pose, a
 * Reacher on the root sets a goal in OnAnimatorIK, world.Step runs a frame, and Measure reads the
 * joints back. The first step often runs with a position weight of 0 to record the animated pose,
 * and later steps are compared with it. That works because the pose does not change with time, so
 * a difference comes from the goals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "tests/engine/anim/SkeletonFixture.h"
#include "tests/support/TestWorld.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using B = engine::HumanBodyBones;

namespace {

// Holds the elbows and knees a little bent, and runs the IK pass on its only layer.
std::shared_ptr<AnimatorController> BentLimbs(bool ikPass = true) {
    // Each keyed bone has a single key at time 0, so the pose is the same at any time and frames
    // can be compared.
    auto clip = std::make_shared<AnimationClip>("Hold", 30.0f, 1.0f);
    // The bend gives each limb a plane to start from; in a straight limb the middle joint lies on
    // the line and has no side. The arms mirror each other, hence -30 and 30.
    clip->AddRotationKey(B::RightLowerArm, 0, Quaternion::Euler(0, -30, 0));
    clip->AddRotationKey(B::LeftLowerArm, 0, Quaternion::Euler(0, 30, 0));
    clip->AddRotationKey(B::LeftLowerLeg, 0, Quaternion::Euler(20, 0, 0));
    clip->AddRotationKey(B::RightLowerLeg, 0, Quaternion::Euler(20, 0, 0));
    auto c = std::make_shared<AnimatorController>("Bent");
    auto& base = c->AddLayer("Base Layer");
    base.iKPass = ikPass;
    base.AddState("Hold", clip).loop = true;
    return c;
}

// Sets one goal (and its hint) in every IK pass.
struct Reacher : engine::Behaviour {
    PLEXO_COMPONENT(Reacher, 0)
    AvatarIKGoal goal = AvatarIKGoal::RightHand;
    AvatarIKHint hint = AvatarIKHint::RightElbow;
    Vector3 target;
    Quaternion rotation;
    // With the default position weight of 1 the goal pulls from the first pass on; tests that want
    // the animated pose first set it to 0 before stepping.
    float positionWeight = 1.0f, rotationWeight = 0.0f, hintWeight = 0.0f;
    Vector3 hintPosition;
    int passes = 0;

    // Sets everything again on each call, because goals do not carry over from one pass to the
    // next. With weights of 0 the call is still made and counted.
    void OnAnimatorIK(int layer) override {
        EXPECT_EQ(layer, 0);
        ++passes;
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(goal, target);
        a->SetIKRotation(goal, rotation);
        a->SetIKPositionWeight(goal, positionWeight);
        a->SetIKRotationWeight(goal, rotationWeight);
        a->SetIKHintPosition(hint, hintPosition);
        a->SetIKHintPositionWeight(hint, hintWeight);
    }
};

// Ties a goal and its hint to three joints: shoulder or hip, elbow or knee, hand or foot.
struct Limb {
    AvatarIKGoal goal;
    AvatarIKHint hint;
    B root, mid, tip;
};

constexpr Limb kRightArm{AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, B::RightUpperArm,
                         B::RightLowerArm, B::RightHand};

struct Reach {
    // The bone lengths are worked out from these measured positions, so a stretched bone shows up
    // as a changed length.
    Vector3 root, mid, tip;
    float upper() const { return Vector3::Distance(root, mid); }
    float lower() const { return Vector3::Distance(mid, tip); }
};

Reach Measure(const SkeletonFixture& f, const Limb& limb) {
    return {f.bone(limb.root)->position(), f.bone(limb.mid)->position(), f.bone(limb.tip)->position()};
}

// The part of v across the line along `axis`.
Vector3 Across(Vector3 v, Vector3 axis) {
    // Dot gives the length along the axis only for a unit vector. Example: v (1, 2, 3) and axis
    // (0, 0, 2) give the unit axis (0, 0, 1), a dot of 3 and the result (1, 2, 0).
    axis = axis.normalized();
    return v - axis * Vector3::Dot(v, axis);
}

}  // namespace

TEST(AnimatorIK, EachLimbReachesAReachableTargetWithinAMillimetreKeepingItsBoneLengths) {
    const Limb limbs[] = {
        kRightArm,
        {AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
        {AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
        {AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, B::RightUpperLeg, B::RightLowerLeg, B::RightFoot},
    };
    // Paired with limbs by index and added to the limb's root. The longest, (0, -0.6, 0.3), is
    // about 0.67 from the hip; each must stay within its limb's length for the tip to arrive.
    const Vector3 offsets[] = {
        {0.15f, -0.2f, 0.3f}, {-0.1f, 0.25f, 0.25f}, {0, -0.6f, 0.3f}, {0.2f, -0.5f, -0.3f}};
    for (int i = 0; i < 4; ++i) {
        TestWorld world;
        SkeletonFixture f("Reacher", BentLimbs());
        auto* reacher = f.root->AddComponent<Reacher>();
        reacher->goal = limbs[i].goal;
        reacher->positionWeight = 0.0f;
        world.Step();
        const Reach before = Measure(f, limbs[i]);
        reacher->target = before.root + offsets[i];
        reacher->positionWeight = 1.0f;
        world.Step();
        const Reach after = Measure(f, limbs[i]);
        EXPECT_LT(Vector3::Distance(after.tip, reacher->target), 1e-3f) << "limb " << i;
        // Reaching the target must come from turning the bones, not from stretching them.
        EXPECT_NEAR(after.upper(), before.upper(), 1e-4f) << "limb " << i;
        EXPECT_NEAR(after.lower(), before.lower(), 1e-4f) << "limb " << i;
        EXPECT_LT(Vector3::Distance(after.root, before.root), 1e-5f) << "the limb's root stays put";
        EXPECT_EQ(reacher->passes, 2);
    }
}

TEST(AnimatorIK, APositionWeightBlendsTheTargetFromTheAnimatedPose) {
    for (float weight : {0.0f, 0.25f, 0.5f, 1.0f}) {
        TestWorld world;
        SkeletonFixture f("Reacher", BentLimbs());
        auto* reacher = f.root->AddComponent<Reacher>();
        reacher->positionWeight = 0.0f;
        world.Step();
        const Reach animated = Measure(f, kRightArm);
        reacher->target = animated.root + Vector3(0.1f, 0.3f, 0.2f);
        reacher->positionWeight = weight;
        world.Step();
        // The weight moves the tip along the straight line from the animated hand to the target:
        // 0.25 ends a quarter of the way, 0 leaves the pose.
        const Vector3 expected = Vector3::Lerp(animated.tip, reacher->target, weight);
        EXPECT_LT(Vector3::Distance(Measure(f, kRightArm).tip, expected), 1e-3f) << "weight " << weight;
    }
}

TEST(AnimatorIK, TheMiddleJointBendsTowardsTheHintByItsWeight) {
    struct Case {
        Vector3 hintOffset;  // from the shoulder
        float hintWeight;
        float angleToHint;  // degrees between the elbow's side of the line and the hint's
    };
    const Case cases[] = {
        {{0.2f, 0.5f, 0.2f}, 1.0f, 0.0f},   // above: the elbow comes up
        {{0.2f, -0.5f, 0.2f}, 1.0f, 0.0f},  // below
        {{-0.3f, 0.0f, 0.2f}, 1.0f, 0.0f},  // inwards
    };
    for (const Case& c : cases) {
        TestWorld world;
        SkeletonFixture f("Reacher", BentLimbs());
        auto* reacher = f.root->AddComponent<Reacher>();
        reacher->positionWeight = 0.0f;
        world.Step();
        const Vector3 shoulder = Measure(f, kRightArm).root;
        // Straight ahead at 0.4, a distance at which the elbow has to leave the line; on the line
        // it would have no side to compare.
        reacher->target = shoulder + Vector3(0, 0, 0.4f);
        reacher->hintPosition = shoulder + c.hintOffset;
        reacher->hintWeight = c.hintWeight;
        reacher->positionWeight = 1.0f;
        world.Step();
        const Reach r = Measure(f, kRightArm);
        const Vector3 line = reacher->target - shoulder;
        // With shoulder and hand fixed the elbow can only swing round the line between them, so
        // just the parts across it count. A hint offset of (0.2, 0.5, 0.2) with the line along z
        // leaves (0.2, 0.5, 0).
        const Vector3 elbowSide = Across(r.mid - shoulder, line);
        const Vector3 hintSide = Across(reacher->hintPosition - shoulder, line);
        EXPECT_NEAR(Vector3::Angle(elbowSide, hintSide), c.angleToHint, 0.5f) << c.hintOffset.y;
        EXPECT_LT(Vector3::Distance(r.tip, reacher->target), 1e-3f);
    }
    // Half the hint weight turns the limb's plane half way from where the pose had it.
    TestWorld world;
    SkeletonFixture f("Reacher", BentLimbs());
    auto* reacher = f.root->AddComponent<Reacher>();
    world.Step();
    const Vector3 shoulder = Measure(f, kRightArm).root;
    reacher->target = shoulder + Vector3(0, 0, 0.4f);
    world.Step();
    const Vector3 line = reacher->target - shoulder;
    // The hint weight is still 0, so this is the side the elbow takes from the pose itself.
    const Vector3 free = Across(Measure(f, kRightArm).mid - shoulder, line);
    // Puts the hint 80 degrees round the line from that side; at weight 0.5 the elbow should go 40
    // of them. SignedAngle would give -40 for a turn the wrong way.
    reacher->hintPosition = shoulder + Across(Quaternion::AngleAxis(80, line) * free, line);
    reacher->hintWeight = 0.5f;
    world.Step();
    const Vector3 half = Across(Measure(f, kRightArm).mid - shoulder, line);
    EXPECT_NEAR(Vector3::SignedAngle(free, half, line), 40.0f, 0.5f);
}

TEST(AnimatorIK, RotationWeightTurnsTheTipTowardsTheTargetRotation) {
    for (float weight : {0.5f, 1.0f}) {
        TestWorld world;
        SkeletonFixture f("Reacher", BentLimbs());
        auto* reacher = f.root->AddComponent<Reacher>();
        reacher->positionWeight = 0.0f;
        world.Step();
        const Quaternion animated = f.bone(B::RightHand)->rotation();
        const Vector3 animatedPosition = f.bone(B::RightHand)->position();
        reacher->rotation = Quaternion::LookRotation(Vector3(0, 0.5f, 1), Vector3::up());
        reacher->rotationWeight = weight;
        world.Step();
        const Quaternion now = f.bone(B::RightHand)->rotation();
        // The two checks split this angle: at weight 0.5 half is left and half is done, at 1
        // nothing is left. Since the parts add up to the whole, the hand turns by the shortest
        // way.
        const float total = Quaternion::Angle(animated, reacher->rotation);
        EXPECT_NEAR(Quaternion::Angle(now, reacher->rotation), total * (1.0f - weight), 0.05f) << weight;
        EXPECT_NEAR(Quaternion::Angle(now, animated), total * weight, 0.05f) << weight;
        EXPECT_LT(Vector3::Distance(f.bone(B::RightHand)->position(), animatedPosition), 1e-6f)
            << "without a position weight the hand stays where the pose put it";
    }
}

TEST(AnimatorIK, AnUnreachableTargetStretchesTheLimbTowardsIt) {
    TestWorld world;
    SkeletonFixture f("Reacher", BentLimbs());
    auto* reacher = f.root->AddComponent<Reacher>();
    reacher->positionWeight = 0.0f;
    world.Step();
    const Reach before = Measure(f, kRightArm);
    reacher->target = before.root + Vector3(1, 1, 1);
    reacher->positionWeight = 1.0f;
    world.Step();
    const Reach after = Measure(f, kRightArm);
    const Vector3 along = (reacher->target - before.root).normalized();
    // The target is about 1.73 from the shoulder. The tip stops at the upper plus the lower length
    // in that direction, short of the target.
    EXPECT_LT(Vector3::Distance(after.tip, before.root + along * (before.upper() + before.lower())), 1e-3f);
    EXPECT_LT(Across(after.mid - before.root, along).magnitude(), 1e-3f) << "the elbow lies on the line";
}

TEST(AnimatorIK, GoalsLastOnlyForThePassThatSetsThemAndAreDroppedOutsideIt) {
    TestWorld world;
    SkeletonFixture f("Reacher", BentLimbs());
    auto* reacher = f.root->AddComponent<Reacher>();
    reacher->positionWeight = 0.0f;
    world.Step();
    const Vector3 animated = f.bone(B::RightHand)->position();
    reacher->target = animated + Vector3(-0.1f, 0.1f, 0);
    reacher->positionWeight = 1.0f;
    world.Step();
    // Asserted first, so that the return to the pose below shows the goal was dropped and not that
    // it had no effect to begin with.
    ASSERT_LT(Vector3::Distance(f.bone(B::RightHand)->position(), reacher->target), 1e-3f);
    reacher->enabled = false;  // no one sets the goal any more
    world.Step();
    EXPECT_LT(Vector3::Distance(f.bone(B::RightHand)->position(), animated), 1e-5f);

    // Set from outside the pass: the hand must stay as animated, and the two calls are expected to
    // give a single warning.
    f.animator->SetIKPosition(AvatarIKGoal::RightHand, reacher->target);
    f.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    world.Step();
    EXPECT_LT(Vector3::Distance(f.bone(B::RightHand)->position(), animated), 1e-5f);
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{
                  "Animator IK goals and hints are set in OnAnimatorIK; one set elsewhere is dropped."});
}

// Reads every goal and hint in the pass, and weights one goal fully without giving it a target.
struct DefaultReader : engine::Behaviour {
    PLEXO_COMPONENT(DefaultReader, 0)
    AvatarIKGoal weighted = AvatarIKGoal::RightHand;
    Vector3 positions[4], hints[4];
    Quaternion rotations[4];

    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        // The weights are set before the reads, so the values read for this goal are those of a
        // fully weighted goal without a target.
        a->SetIKPositionWeight(weighted, 1.0f);
        a->SetIKRotationWeight(weighted, 1.0f);
        for (int i = 0; i < 4; ++i) {
            positions[i] = a->GetIKPosition(static_cast<AvatarIKGoal>(i));
            rotations[i] = a->GetIKRotation(static_cast<AvatarIKGoal>(i));
            hints[i] = a->GetIKHintPosition(static_cast<AvatarIKHint>(i));
        }
    }
};

// A goal or hint nobody sets stands exactly at its limb's animated pose when it is read in the
// pass, and a goal weighted without a target leaves the limb as animated.
TEST(AnimatorIK, AGoalNobodySetsStandsAtTheAnimatedPoseOfItsLimb) {
    // The order matters: index i must name the same limb as goal i and hint i, which DefaultReader
    // casts from the numbers 0 to 3.
    const Limb limbs[] = {
        {AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
        {AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, B::RightUpperLeg, B::RightLowerLeg, B::RightFoot},
        {AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
        kRightArm,
    };
    for (const Limb& weighted : limbs) {
        TestWorld world;
        // A figure with the same pose and no reader serves as the reference.
        SkeletonFixture plain("Plain", BentLimbs());
        SkeletonFixture f("Reader", BentLimbs());
        auto* reader = f.root->AddComponent<DefaultReader>();
        reader->weighted = weighted.goal;
        world.Step(2);
        for (int i = 0; i < 4; ++i) {
            const Limb& limb = limbs[i];
            SCOPED_TRACE(i);
            // Both figures stand at the origin: the animated pose is the same to the bit.
            EXPECT_EQ(reader->positions[i], plain.bone(limb.tip)->position());
            EXPECT_EQ(reader->rotations[i], plain.bone(limb.tip)->rotation());
            EXPECT_EQ(reader->hints[i], plain.bone(limb.mid)->position());
            // The solver reaches the limb's own pose back to within its rounding.
            EXPECT_LT(Vector3::Distance(f.bone(limb.tip)->position(), plain.bone(limb.tip)->position()),
                      1e-5f);
            EXPECT_LT(Vector3::Distance(f.bone(limb.mid)->position(), plain.bone(limb.mid)->position()),
                      1e-5f);
        }
    }
}

TEST(AnimatorIK, WithoutTheIKPassOnTheLayerNoGoalIsAskedFor) {
    TestWorld world;
    // The clip and the behaviour are the usual ones and just the layer's pass is off, so the
    // missing calls come from that switch.
    SkeletonFixture f("Reacher", BentLimbs(false));
    auto* reacher = f.root->AddComponent<Reacher>();
    world.Step(3);
    EXPECT_EQ(reacher->passes, 0);
}

// The pass keeps its list of the object's behaviours from frame to frame: one added later is asked
// from its first frame on, one switched off is skipped, one destroyed is never asked again.
TEST(AnimatorIK, BehavioursThatJoinOrLeaveTheObjectAreAskedFromTheNextPass) {
    TestWorld world;
    SkeletonFixture f("Reacher", BentLimbs());
    auto* first = f.root->AddComponent<Reacher>();
    world.Step(3);
    EXPECT_EQ(first->passes, 3);

    auto* second = f.root->AddComponent<Reacher>();
    world.Step(2);
    // 3 passes before the second behaviour joined and 2 after make 5.
    EXPECT_EQ(first->passes, 5);
    EXPECT_EQ(second->passes, 2);

    second->enabled = false;
    world.Step();
    EXPECT_EQ(second->passes, 2) << "a disabled behaviour is not asked";
    second->enabled = true;
    engine::Destroy(first);
    world.Step(2);
    // 2 passes before it was switched off plus 2 in this step; the disabled frame adds none.
    EXPECT_EQ(second->passes, 4);
    auto* third = f.root->AddComponent<Reacher>();
    world.Step();
    EXPECT_EQ(second->passes, 5);
    EXPECT_EQ(third->passes, 1);
}

TEST(TwoBoneIK, SolvesAChainOutsideAnyHierarchy) {
    // Upper 1, lower 1, along +X; target at distance sqrt(2) straight ahead: a right angle at
    // the middle joint, which bends towards the hint above.
    engine::TwoBoneChain chain{{0, 0, 0},
                               {1, 0, 0},
                               {2, 0, 0},
                               Quaternion::identity(),
                               Quaternion::identity(),
                               Quaternion::identity()};
    engine::TwoBoneGoal goal;
    goal.targetPosition = Vector3(0, 0, 1.41421356f);
    goal.hintPosition = Vector3(0, 1, 0.5f);
    goal.positionWeight = 1.0f;
    goal.hintWeight = 1.0f;
    engine::TwoBoneIK::Solve(chain, goal);
    EXPECT_LT(Vector3::Distance(chain.tipPosition, goal.targetPosition), 1e-4f);
    // Half way along the line, 0.707 in z, and 0.707 up towards the hint: the distance to the root
    // and to the target is sqrt(0.5 + 0.5) = 1, the length of each bone.
    EXPECT_LT(Vector3::Distance(chain.midPosition, Vector3(0, 0.70710678f, 0.70710678f)), 1e-4f);
    // The rotations carry the bones: the root's +X now points at the middle joint.
    EXPECT_LT(Vector3::Distance(chain.rootRotation * Vector3::right(), chain.midPosition), 1e-4f);
    // The lower bone also started along +X, so +X turned by the middle joint's rotation must lead
    // from that joint to the tip.
    EXPECT_LT(Vector3::Distance(chain.midPosition + chain.midRotation * Vector3::right(), chain.tipPosition),
              1e-4f);

    // All weights 0: nothing changes.
    engine::TwoBoneChain still{{0, 0, 0},
                               {1, 0, 0},
                               {2, 0, 0},
                               Quaternion::identity(),
                               Quaternion::identity(),
                               Quaternion::identity()};
    // The hint weight is still 1 here, so a hint without a position weight must move nothing
    // either.
    goal.positionWeight = 0.0f;
    engine::TwoBoneIK::Solve(still, goal);
    // Compared exactly: the chain must be left as it was, not solved back to nearly the same
    // place.
    EXPECT_EQ(still.tipPosition, Vector3(2, 0, 0));
    EXPECT_EQ(still.midRotation, Quaternion::identity());
}
