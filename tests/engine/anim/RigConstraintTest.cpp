/*
 * Drives a custom two-bone arm constraint through the rig system, from its data and binder to the
 * job that runs on the animation stream. RigBuilder::Build has the binder create a job for each
 * valid constraint, and a world step then lets the job adjust the pose that the clip produced.
 * RiggedFigure sets all this up but leaves Build to the test, so the plain animated pose can be
 * recorded first. The job's last weight and the binder's counters are static and shared between
 * tests, so a test that checks them resets them beforehand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationRuntimeUtils.h"
#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/anim/FloatProperty.h"
#include "engine/anim/ReadOnlyTransformHandle.h"
#include "engine/anim/ReadWriteTransformHandle.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Lifetime.h"
#include "tests/engine/anim/SkeletonFixture.h"
#include "tests/support/TestWorld.h"

using engine::AnimationClip;
using engine::AnimationStream;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using B = engine::HumanBodyBones;

namespace {

// A two-bone constraint family built on the extension points the way a game's own would be.
struct ArmData final : engine::IAnimationJobData {
    Ref<Transform> root, mid, tip, target, hint;
    // Requires every reference to be set and the tip to lie below the mid and the mid below the
    // root, as the solver works along that chain. Build leaves out a constraint for which this is
    // false.
    bool IsValid() const override {
        return root && mid && tip && target && hint && tip->IsChildOf(mid.get()) &&
               mid->IsChildOf(root.get());
    }
    void SetDefaultValues() override { root = mid = tip = target = hint = nullptr; }
};

// Works through handles on the stream and not on transforms directly. The weight is a property
// looked up at each evaluation, so weight changes need no rebuild.
struct ArmJob final : engine::IWeightedAnimationJob {
    engine::ReadWriteTransformHandle root, mid, tip;
    engine::ReadOnlyTransformHandle target, hint;
    engine::FloatProperty weight;
    // Static so that a test can read it without access to the job; -1 can't come from a real
    // evaluation and so marks that none has run.
    static inline float lastWeight = -1.0f;

    engine::FloatProperty jobWeight() const override { return weight; }
    void SetJobWeight(engine::FloatProperty value) override { weight = value; }
    void ProcessRootMotion(AnimationStream&) override {}
    void ProcessAnimation(AnimationStream& stream) override {
        const float w = weight.Get(stream);
        // Recorded before the early return, so that an evaluation at weight 0 is seen as well.
        lastWeight = w;
        // At zero weight the solver is skipped altogether and the bones are passed through. The
        // first test compares the pose for exact equality, which rounding inside a solve could
        // break.
        if (w <= 0.0f) {
            engine::AnimationRuntimeUtils::PassThrough(stream, root);
            engine::AnimationRuntimeUtils::PassThrough(stream, mid);
            engine::AnimationRuntimeUtils::PassThrough(stream, tip);
            return;
        }
        // Position and rotation follow the target at w, while the hint pulls at three quarters of
        // it: w = 0.5 gives the hint 0.375.
        engine::AnimationRuntimeUtils::SolveTwoBoneIK(stream, root, mid, tip, target, hint, w, w, 0.75f * w,
                                                      engine::AffineTransform::identity());
    }
};

struct ArmBinder final : engine::AnimationJobBinder<ArmJob, ArmData> {
    // Counted across all binder instances, which lets a test check that each job created is later
    // released.
    static inline int created = 0, destroyed = 0;
    ArmJob Create(Animator& animator, ArmData& data, engine::Component&) override {
        ++created;
        ArmJob job;
        // The three arm bones are bound for writing and must therefore belong to the animated
        // hierarchy. Target and hint are only read, so they could be anywhere in the scene. The
        // weight is not set here; it arrives through SetJobWeight.
        job.root = engine::ReadWriteTransformHandle::Bind(animator, data.root.get());
        job.mid = engine::ReadWriteTransformHandle::Bind(animator, data.mid.get());
        job.tip = engine::ReadWriteTransformHandle::Bind(animator, data.tip.get());
        job.target = engine::ReadOnlyTransformHandle::Bind(animator, data.target.get());
        job.hint = engine::ReadOnlyTransformHandle::Bind(animator, data.hint.get());
        return job;
    }
    void Destroy(ArmJob&) override { ++destroyed; }
};

struct ArmConstraint final : engine::RigConstraint<ArmJob, ArmData, ArmBinder> {
    PLEXO_COMPONENT(ArmConstraint, 0)
};

// One key per bone at time 0 holds the arm in a constant pose, so any change seen between steps
// comes from the constraint. The loop keeps the state running however long a test steps.
std::shared_ptr<AnimatorController> Holding() {
    auto clip = std::make_shared<AnimationClip>("Hold", 30.0f, 1.0f);
    clip->AddRotationKey(B::RightUpperArm, 0, Quaternion::Euler(0, 0, -60));
    clip->AddRotationKey(B::RightLowerArm, 0, Quaternion::Euler(0, -30, 0));
    auto c = std::make_shared<AnimatorController>("Hold");
    c->AddLayer("Base Layer").AddState("Hold", clip).loop = true;
    return c;
}

// A figure with a rig below it: a target ahead of the right shoulder, an elbow hint, and the arm
// constraint, weight 1, in a rig on one active layer (not built yet).
struct RiggedFigure {
    // Declared first and initialised before the constructor body runs, which hangs the rig below
    // its root and reads its bones.
    SkeletonFixture f{"Hunter", Holding()};
    engine::RigBuilder* builder = nullptr;
    engine::Rig* rig = nullptr;
    ArmConstraint* constraint = nullptr;
    Transform* target = nullptr;
    Transform* hint = nullptr;

    RiggedFigure() {
        auto* rigObject = GameObject::Create("Shooting Rig", f.root->transform());
        rig = rigObject->AddComponent<engine::Rig>();
        target = GameObject::Create("Aim Target", rigObject->transform())->transform();
        hint = GameObject::Create("Elbow Hint", rigObject->transform())->transform();
        constraint = GameObject::Create("Arm IK", rigObject->transform())->AddComponent<ArmConstraint>();
        constraint->data.root = f.bone(B::RightUpperArm);
        constraint->data.mid = f.bone(B::RightLowerArm);
        constraint->data.tip = f.bone(B::RightHand);
        constraint->data.target = target;
        constraint->data.hint = hint;
        const Vector3 shoulder = f.bone(B::RightUpperArm)->position();
        // The target is sqrt(0.1² + 0.45²), about 0.46 m, from the shoulder. The arm measures 0.3
        // + 0.25 = 0.55 m, so the hand can reach it with a bent elbow.
        target->SetPosition(shoulder + Vector3(0, 0.1f, 0.45f));
        target->SetRotation(Quaternion::LookRotation(Vector3::forward()));
        hint->SetPosition(shoulder + Vector3(0.3f, -0.1f, 0.2f));
        builder = f.root->AddComponent<engine::RigBuilder>();
        builder->layers.emplace_back(rig);
    }

    // The local rotations of the three arm bones.
    std::array<Quaternion, 3> Arm() const {
        return {f.bone(B::RightUpperArm)->localRotation(), f.bone(B::RightLowerArm)->localRotation(),
                f.bone(B::RightHand)->localRotation()};
    }
};

}  // namespace

TEST(RigConstraint, AtWeightZeroTheArmKeepsItsAnimatedPoseExactly) {
    TestWorld world;
    RiggedFigure r;
    world.Step();
    // Taken before Build, so this is the clip's pose with no constraint in play.
    const auto animated = r.Arm();
    ASSERT_TRUE(r.builder->Build());
    // The plus sign turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and without the conversion they could not share one initializer list.
    for (auto set : {+[](RiggedFigure& x) { x.constraint->SetWeight(0.0f); },
                     +[](RiggedFigure& x) { x.rig->SetWeight(0.0f); },
                     +[](RiggedFigure& x) { x.builder->layers[0].active = false; },
                     +[](RiggedFigure& x) { x.constraint->enabled = false; }}) {
        // Each round first restores all four switches, which undoes the one thrown by the round
        // before.
        r.constraint->SetWeight(1.0f);
        r.rig->SetWeight(1.0f);
        r.builder->layers[0].active = true;
        r.constraint->enabled = true;
        world.Step();
        // Without this the later equality would also pass for a constraint that never moves the
        // arm.
        ASSERT_NE(r.Arm(), animated) << "the constraint works at full weight";
        set(r);
        world.Step();
        EXPECT_EQ(r.Arm(), animated);
    }
}

TEST(RigConstraint, AtFullWeightTheHandReachesTheTargetReadFromItsTransformEachEvaluation) {
    TestWorld world;
    RiggedFigure r;
    world.Step();
    // Kept to show later that the solver only turns the bones and doesn't stretch the upper arm to
    // reach.
    const float upper =
        Vector3::Distance(r.f.bone(B::RightUpperArm)->position(), r.f.bone(B::RightLowerArm)->position());
    ASSERT_TRUE(r.builder->Build());
    EXPECT_TRUE(r.builder->isBuilt());
    for (Vector3 offset :
         {Vector3(0, 0.1f, 0.45f), Vector3(0.2f, -0.2f, 0.3f), Vector3(-0.1f, 0.3f, 0.35f)}) {
        // The target moves after Build and no rebuild follows, so the job has to read its
        // transform afresh. All three offsets are shorter than 0.5 m and so within the arm's 0.55
        // m.
        r.target->SetPosition(r.f.bone(B::RightUpperArm)->position() + offset);
        r.target->SetRotation(Quaternion::LookRotation(offset));
        world.Step();
        EXPECT_LT(Vector3::Distance(r.f.bone(B::RightHand)->position(), r.target->position()), 1e-3f);
        EXPECT_LT(Quaternion::Angle(r.f.bone(B::RightHand)->rotation(), r.target->rotation()), 0.05f);
        EXPECT_NEAR(
            Vector3::Distance(r.f.bone(B::RightUpperArm)->position(), r.f.bone(B::RightLowerArm)->position()),
            upper, 1e-4f);
    }
}

TEST(RigConstraint, TheJobSeesTheConstraintWeightTimesTheRigWeight) {
    TestWorld world;
    RiggedFigure r;
    ASSERT_TRUE(r.builder->Build());
    struct Case {
        float constraint, rig, job;
    };
    // The product of the two weights is expected, 0.5 x 0.5 = 0.25. A constraint weight of 2 is
    // held to 1 first, so that case gives 1 and not 2.
    for (Case c :
         {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{2, 1, 1}, Case{0.8f, 0, 0}}) {
        r.constraint->SetWeight(c.constraint);
        r.rig->SetWeight(c.rig);
        // Reset in each round; otherwise a job that didn't run could pass on the value left by the
        // previous case.
        ArmJob::lastWeight = -1.0f;
        world.Step();
        EXPECT_FLOAT_EQ(ArmJob::lastWeight, c.job);
        EXPECT_FLOAT_EQ(r.constraint->job()->jobWeight().Get(r.f.animator->animationStream()), c.job);
    }
}

TEST(RigConstraint, BuildMakesJobsForValidConstraintsAndClearReleasesThem) {
    TestWorld world;
    // Other tests in the same process use the same binder, so the counts must start from zero
    // here.
    ArmBinder::created = ArmBinder::destroyed = 0;
    RiggedFigure r;
    // Its data is left unset and so not valid. Build still succeeds, makes one job instead of two
    // and logs a warning that names the object.
    auto* broken = GameObject::Create("Broken IK", r.rig->transform())->AddComponent<ArmConstraint>();
    ASSERT_TRUE(r.builder->Build());
    EXPECT_EQ(ArmBinder::created, 1);
    EXPECT_EQ(broken->job(), nullptr);
    EXPECT_NE(r.constraint->job(), nullptr);
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{
                  "The rig constraint on Broken IK is not set up completely and is left out of the rig."});
    ASSERT_TRUE(r.builder->Build());  // a rebuild releases the old jobs first
    EXPECT_EQ(ArmBinder::created, 2);
    EXPECT_EQ(ArmBinder::destroyed, 1);
    r.builder->Clear();
    EXPECT_FALSE(r.builder->isBuilt());
    EXPECT_EQ(r.constraint->job(), nullptr);
    EXPECT_EQ(ArmBinder::destroyed, 2);

    // Destroying the builder clears what it built; the rig objects stay.
    ASSERT_TRUE(r.builder->Build());
    engine::Destroy(r.builder);
    // Destroy takes effect by the end of the frame, so a step is needed before the release can be
    // seen. The third job, made by the Build above, brings the count to 3.
    world.Step();
    EXPECT_EQ(ArmBinder::destroyed, 3);
    EXPECT_NE(r.constraint->gameObject(), nullptr);
}

TEST(RigConstraint, BuildNeedsAnAnimatorAndWritableHandlesNeedTheAnimatedHierarchy) {
    TestWorld world;
    auto* bare = GameObject::Create("Bare")->AddComponent<engine::RigBuilder>();
    EXPECT_FALSE(bare->Build());
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{"RigBuilder needs an Animator on its object to build its rigs."});

    SkeletonFixture f("Figure", Holding());
    auto* elsewhere = GameObject::Create("Elsewhere")->transform();
    // Binding still returns a handle on failure, one that reports itself invalid, and the reason
    // goes to the error log.
    auto handle = engine::ReadWriteTransformHandle::Bind(*f.animator, elsewhere);
    EXPECT_FALSE(handle.IsValid(f.animator->animationStream()));
    EXPECT_EQ(world.Log().Errors().back(),
              "Can't bind Elsewhere for writing: it is not part of the animated hierarchy of Figure.");
    // Reading is allowed anywhere, and binding the same transform twice gives the same handle.
    auto read = engine::ReadOnlyTransformHandle::Bind(*f.animator, elsewhere);
    EXPECT_TRUE(read.IsValid(f.animator->animationStream()));
    EXPECT_EQ(engine::ReadOnlyTransformHandle::Bind(*f.animator, elsewhere).index, read.index);
    // Moved after binding: the handle must give the current position, not the one from when it was
    // bound.
    elsewhere->SetPosition(Vector3(1, 2, 3));
    EXPECT_EQ(read.GetPosition(f.animator->animationStream()), Vector3(1, 2, 3));
}

TEST(RigConstraint, StreamHandlesReadAndWriteLocalAndWorldPoses) {
    TestWorld world;
    SkeletonFixture f("Figure", Holding());
    // Moving the root off the origin makes world and local positions differ, so a mix-up of the
    // two would show.
    f.root->transform()->SetPosition(Vector3(2, 0, 0));
    AnimationStream& stream = f.animator->animationStream();
    auto elbow = engine::ReadWriteTransformHandle::Bind(*f.animator, f.bone(B::RightLowerArm));
    // A write through the handle must be visible on the transform right away, without a step.
    elbow.SetLocalRotation(stream, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(elbow.GetLocalRotation(stream), f.bone(B::RightLowerArm)->localRotation());
    elbow.SetPosition(stream, Vector3(3, 1, 1));
    EXPECT_LT(Vector3::Distance(f.bone(B::RightLowerArm)->position(), Vector3(3, 1, 1)), 1e-5f);
    EXPECT_LT(Vector3::Distance(elbow.GetLocalPosition(stream), f.bone(B::RightLowerArm)->localPosition()),
              1e-6f);
    elbow.SetRotation(stream, Quaternion::Euler(0, 45, 0));
    EXPECT_LT(Quaternion::Angle(f.bone(B::RightLowerArm)->rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    // An unbound handle reads identity and ignores writes.
    engine::ReadWriteTransformHandle none;
    none.SetPosition(stream, Vector3(9, 9, 9));
    EXPECT_EQ(none.GetPosition(stream), Vector3::zero());
    EXPECT_EQ(none.GetRotation(stream), Quaternion::identity());
}
