/*
 * Reads back the spine yaw, hips height and other bones that an Animator writes, using clips whose
 * keys make the right answer easy to work out. Most tests share one controller: a stand state that
 * blends three clips by Speed, and a sweep state whose yaw reveals its own time, entered by Play
 * or by the Go trigger. The world is created before the skeleton, and time then moves either
 * through world.Step or through Update with explicit seconds. Update(0) applies pending plays and
 * parameter changes without moving time, so a pose can be checked straight after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/anim/SkeletonFixture.h"
#include "tests/support/TestWorld.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::Quaternion;
using engine::Vector3;
using B = engine::HumanBodyBones;
using Type = engine::AnimatorControllerParameterType;

namespace {

// A clip that holds the spine at `yaw` degrees about up (and keys nothing else but the hips).
std::shared_ptr<AnimationClip> SpineAt(const char* name, float yaw, float length = 1.0f, float hipsY = 1.0f) {
    // Equal keys at both ends keep the yaw constant over the whole clip, so the yaw of a blend
    // depends on the weights alone and never on the time.
    auto clip = std::make_shared<AnimationClip>(name, 30.0f, length);
    clip->AddRotationKey(B::Spine, 0, Quaternion::Euler(0, yaw, 0));
    clip->AddRotationKey(B::Spine, length, Quaternion::Euler(0, yaw, 0));
    clip->AddRootPositionKey(0, Vector3(0, hipsY, 0));
    return clip;
}

// A clip whose spine turns from 0 to 120 degrees over 1.2 s: the pose tells the time.
std::shared_ptr<AnimationClip> SpineSweep() {
    // The sweep turns 100 degrees a second, so normalised time t gives a yaw of 120 t: 0.25 is 0.3
    // s into the clip and reads 30.
    auto clip = std::make_shared<AnimationClip>("Sweep", 30.0f, 1.2f);
    clip->AddRotationKey(B::Spine, 0, Quaternion::identity());
    clip->AddRotationKey(B::Spine, 0.6f, Quaternion::Euler(0, 60, 0));
    clip->AddRotationKey(B::Spine, 1.2f, Quaternion::Euler(0, 120, 0));
    return clip;
}

// The yaw of the spine's local rotation, in degrees.
float SpineYaw(const SkeletonFixture& f) {
    // Turning the forward vector and taking atan2 of x over z gives the yaw, so a turn of 90 reads
    // as atan2(1, 0) = 90. The result lies within -180 to 180, which covers the 0 to 120 used
    // here.
    Vector3 forward = f.bone(B::Spine)->localRotation() * Vector3::forward();
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

std::shared_ptr<AnimatorController> Locomotion() {
    auto c = std::make_shared<AnimatorController>("Locomotion");
    c->AddParameter("Speed", Type::Float);
    c->AddParameter("Go", Type::Trigger);
    auto& base = c->AddLayer("Base Layer");
    // The first state added is the one the animator starts in; the tests rely on standing here
    // without calling Play.
    auto& stand = base.AddState("Locomotion_Stand");
    stand.loop = true;
    stand.blendTree.blendParameter = "Speed";
    // Given out of order: the tree keeps them by threshold.
    stand.blendTree.AddChild(SpineAt("Run", 80, 0.5f, 0.9f), 1.0f)
        .AddChild(SpineAt("Idle", 0, 2.0f, 1.0f), 0.0f)
        .AddChild(SpineAt("Walk", 40, 1.0f, 0.96f), 0.5f);
    auto& sweep = base.AddState("Sweep", SpineSweep());
    // AddCondition hands back the transition, so the duration in seconds can be set in the same
    // statement.
    stand.AddTransition("Sweep").AddCondition(AnimatorConditionMode::If, 0, "Go").duration = 0.4f;
    (void)sweep;
    return c;
}

}  // namespace

TEST(AnimatorPose, AOneDimensionalBlendWeighsTheTwoClipsAroundSpeed) {
    struct Case {
        float speed;
        float yaw;       // degrees: idle 0, walk 40, run 80
        float hipsY;     // idle 1.0, walk 0.96, run 0.9
        float duration;  // the weighted mean of the lengths: idle 2, walk 1, run 0.5
    };
    // Speeds between two thresholds split the weight by distance: 0.75 is halfway from walk (0.5)
    // to run (1.0), so yaw is (40 + 80) / 2 = 60, hips (0.96 + 0.9) / 2 = 0.93 and length (1 +
    // 0.5) / 2 = 0.75. The speeds -1 and 3 lie outside the thresholds and clamp to idle and run.
    const Case cases[] = {
        {-1.0f, 0, 1.0f, 2.0f},    {0.0f, 0, 1.0f, 2.0f},  {0.25f, 20, 0.98f, 1.5f}, {0.5f, 40, 0.96f, 1.0f},
        {0.75f, 60, 0.93f, 0.75f}, {1.0f, 80, 0.9f, 0.5f}, {3.0f, 80, 0.9f, 0.5f},
    };
    for (const Case& c : cases) {
        // A new world and skeleton for each case keep the pose and the logged warnings of one
        // speed out of the next.
        TestWorld world;
        SkeletonFixture f("Walker", Locomotion());
        f.animator->SetFloat("Speed", c.speed);
        f.animator->Update(0.0f);
        EXPECT_NEAR(SpineYaw(f), c.yaw, 0.01f) << "Speed " << c.speed;
        EXPECT_NEAR(f.bone(B::Hips)->localPosition().y, c.hipsY, 1e-5f) << "Speed " << c.speed;
        EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo(0).length, c.duration, 1e-5f)
            << "Speed " << c.speed;
        // The weights must add up to 1 at the clamped ends too, where a single clip carries the
        // whole pose.
        float total = 0;
        for (const auto& s : f.animator->GetClipSamples(0))
            total += s.weight;
        EXPECT_NEAR(total, 1.0f, 1e-6f);
        EXPECT_TRUE(world.Log().Warnings().empty());
    }
}

TEST(AnimatorPose, BlendedClipsShareTheStatesNormalisedTime) {
    TestWorld world(0.1f);
    SkeletonFixture f("Walker", Locomotion());
    f.animator->SetFloat("Speed", 0.75f);  // walk 1 s and run 0.5 s: the state lasts 0.75 s
    world.Step(3);                         // 0.3 s: 0.4 of the loop
    // The state's normalised time is 0.3 / 0.75 = 0.4, and each clip is sampled at that fraction
    // of its own length: 0.4 s for the 1 s walk, 0.2 s for the 0.5 s run. This keeps clips of
    // different lengths in step. Samples come in threshold order, although Run was added first.
    auto samples = f.animator->GetClipSamples(0);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].clip->name, "Walk");
    EXPECT_NEAR(samples[0].time, 0.4f, 1e-5f);
    EXPECT_NEAR(samples[0].weight, 0.5f, 1e-6f);
    EXPECT_EQ(samples[1].clip->name, "Run");
    EXPECT_NEAR(samples[1].time, 0.2f, 1e-5f);
}

TEST(AnimatorPose, PlayAtANormalisedTimePosesAtOnceOnUpdateZeroAndSpeedZeroHoldsIt) {
    TestWorld world(0.1f);
    SkeletonFixture f("Poser", Locomotion());
    // Settles the figure in the stand state at Speed 0, where the spine is at 0, so the first case
    // can show that Play alone moves nothing.
    world.Step();
    struct Case {
        float normalizedTime;
        float yaw;
    };
    for (Case c : {Case{0.25f, 30}, Case{0.5f, 60}, Case{0.75f, 90}, Case{1.0f, 120}}) {
        f.animator->speed = 1.0f;
        f.animator->Play("Base Layer.Sweep", 0, c.normalizedTime);
        EXPECT_NEAR(SpineYaw(f), 0.0f, 0.01f) << "nothing moves before the update";
        f.animator->Update(0.0f);
        EXPECT_NEAR(SpineYaw(f), c.yaw, 0.01f) << c.normalizedTime;
        f.animator->speed = 0.0f;
        // Half a second would carry the sweep 50 degrees further if the speed of 0 did not hold
        // it.
        world.Step(5);
        EXPECT_NEAR(SpineYaw(f), c.yaw, 0.01f) << "frozen at " << c.normalizedTime;
        EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime);
        // Back to the start for the next case.
        f.animator->speed = 1.0f;
        // The stand pose puts the spine back at 0, which the check before the update in the next
        // case depends on.
        f.animator->Play("Locomotion_Stand", 0, 0.0f);
        f.animator->Update(0.0f);
    }
    // With time running again the sweep moves on: 0.12 s at 100 degrees a second.
    f.animator->Play("Sweep", 0, 0.25f);
    // The zero update lands on 0.3 s, yaw 30; the next one adds 12 degrees.
    f.animator->Update(0.0f);
    f.animator->Update(0.12f);
    EXPECT_NEAR(SpineYaw(f), 42.0f, 0.01f);
}

TEST(AnimatorPose, ACrossFadeBlendsThePosesOfBothStates) {
    TestWorld world(0.1f);
    SkeletonFixture f("Fader", Locomotion());
    f.animator->SetFloat("Speed", 0.5f);  // the walk: spine at 40
    world.Step();
    f.animator->SetTrigger("Go");
    world.Step();  // the 0.4 s fade starts; the sweep starts at 0 (spine 0)
    world.Step();  // a quarter through: the sweep at 0.1 s, spine 10
    ASSERT_TRUE(f.animator->IsInTransition(0));
    // nlerp of 40 (weight 0.75) and 10 (weight 0.25) about the same axis.
    Quaternion walk = Quaternion::Euler(0, 40, 0), sweep = Quaternion::Euler(0, 10, 0);
    // The weighted sum is not of unit length, so it is normalised before the comparison.
    // Normalising gives a yaw of about 32.53 rather than the 32.5 of a plain average of angles,
    // and the tolerance of 0.01 is tight enough to tell them apart.
    Quaternion mix(walk.x * 0.75f + sweep.x * 0.25f, walk.y * 0.75f + sweep.y * 0.25f,
                   walk.z * 0.75f + sweep.z * 0.25f, walk.w * 0.75f + sweep.w * 0.25f);
    EXPECT_NEAR(Quaternion::Angle(f.bone(B::Spine)->localRotation(), mix.normalized()), 0.0f, 0.01f);
    // Three of these steps complete the fade and the fourth runs the sweep alone. The sweep keeps
    // the time it gathered while fading in, so it stands at 0.1 + 0.4 = 0.5 s.
    world.Step(4);
    EXPECT_FALSE(f.animator->IsInTransition(0));
    EXPECT_NEAR(SpineYaw(f), 50.0f, 0.01f);  // 0.5 s into the sweep
}

TEST(AnimatorPose, UpperLayersOverrideOnlyTheBonesTheirClipsKeyByTheirWeight) {
    TestWorld world;
    auto c = Locomotion();
    auto head = std::make_shared<AnimationClip>("Nod", 30.0f, 1.0f);
    head->AddRotationKey(B::Head, 0, Quaternion::Euler(60, 0, 0));
    // The spine is keyed by this layer and by the base layer, so it shows the blend between
    // layers; the head is keyed here only and blends with its rest pose.
    head->AddRotationKey(B::Spine, 0, Quaternion::Euler(0, 90, 0));
    auto& upper = c->AddLayer("Upper");
    upper.AddState("Nod", head).loop = true;
    SkeletonFixture f("Layered", c);
    f.animator->SetFloat("Speed", 0.5f);
    f.animator->Update(0.0f);
    EXPECT_NEAR(SpineYaw(f), 40.0f, 0.01f) << "an upper layer starts at weight 0";
    // Half weight lands midway between the two rotations: 40 + 0.5 * (90 - 40) = 65 for the spine,
    // and 30 for the head, between rest at 0 and the key at 60.
    f.animator->SetLayerWeight(1, 0.5f);
    f.animator->Update(0.0f);
    EXPECT_NEAR(SpineYaw(f), 65.0f, 0.01f) << "halfway from the walk's 40 to the layer's 90";
    EXPECT_NEAR(Quaternion::Angle(f.bone(B::Head)->localRotation(), Quaternion::Euler(30, 0, 0)), 0.0f,
                0.01f);
    EXPECT_NEAR(f.bone(B::Hips)->localPosition().y, 0.96f, 1e-5f) << "the layer keys no root position";
    EXPECT_EQ(f.bone(B::LeftLowerArm)->localRotation(), Quaternion::identity())
        << "no clip keys it: rest pose";
}

TEST(AnimatorPose, BonesNoClipKeysGoBackToTheRestPoseAndADisabledAnimatorLeavesThemAlone) {
    TestWorld world;
    SkeletonFixture f("Rest", Locomotion());
    world.Step();
    // A hand-made rotation on a bone that no clip keys lasts only until the next animator update,
    // which writes the rest pose over it.
    f.bone(B::LeftLowerArm)->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    world.Step();
    EXPECT_EQ(f.bone(B::LeftLowerArm)->localRotation(), Quaternion::identity());
    EXPECT_EQ(f.animator->GetBoneTransform(B::LeftLowerArm), f.bone(B::LeftLowerArm));
    EXPECT_TRUE(f.animator->isHuman());

    // With the animator off (a ragdoll takes over), whatever moves the bones keeps them moved.
    f.animator->enabled = false;
    f.bone(B::LeftLowerArm)->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    world.Step(3);
    EXPECT_NEAR(Quaternion::Angle(f.bone(B::LeftLowerArm)->localRotation(), Quaternion::Euler(0, 0, 45)),
                0.0f, 1e-3f);
}

TEST(AnimatorPose, CullingHoldsBackAnAnimatorWhoseRenderersNoCameraSees) {
    struct Case {
        engine::AnimatorCullingMode mode;
        bool inView;
        bool timeMoves;
        bool posed;
    };
    using M = engine::AnimatorCullingMode;
    // AlwaysAnimate ignores visibility, CullUpdateTransforms lets time run but writes no bones,
    // and CullCompletely stops both. In view, the two culling modes behave as if there were no
    // culling.
    const Case cases[] = {
        {M::AlwaysAnimate, false, true, true},    {M::CullUpdateTransforms, false, true, false},
        {M::CullCompletely, false, false, false}, {M::CullUpdateTransforms, true, true, true},
        {M::CullCompletely, true, true, true},
    };
    for (const Case& c : cases) {
        TestWorld world(0.1f);
        auto* eye = engine::GameObject::Create("Main Camera");
        eye->AddComponent<engine::Camera>();
        eye->transform()->SetPosition(Vector3(0, 1, -5));  // looking along +Z at the origin
        SkeletonFixture f("Culled", Locomotion());
        auto* body = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
        // The cube is the renderer whose visibility decides the culling. It hangs below a bone, so
        // moving the root behind the camera takes it out of view as well.
        body->transform()->SetParent(f.bone(B::Chest), false);
        if (!c.inView) f.root->transform()->SetPosition(Vector3(0, 0, -20));  // behind the camera
        f.animator->cullingMode = c.mode;
        f.animator->Play("Sweep", 0, 0.0f);
        world.Step(5);
        EXPECT_EQ(f.animator->IsCulled(), c.mode != M::AlwaysAnimate && !c.inView);
        float t = f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        EXPECT_EQ(t > 0.0f, c.timeMoves) << int(c.mode) << " in view " << c.inView;
        // After five steps of 0.1 s a posed sweep stands near 50 degrees, far above the threshold
        // of 1, while an unposed spine is still at 0.
        EXPECT_EQ(SpineYaw(f) > 1.0f, c.posed) << int(c.mode) << " in view " << c.inView;
        // A deliberate update always poses.
        f.animator->Update(0.0f);
        // The expectation is timeMoves and not posed: under CullUpdateTransforms the hidden time
        // now shows as a yaw of about 50, while under CullCompletely the sweep is still at time 0,
        // where its yaw is 0 even when posed.
        EXPECT_EQ(SpineYaw(f) > 1.0f, c.timeMoves);
    }
}
