#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Quaternion.h"

using engine::AnimationClip;
using engine::Quaternion;
using engine::Vector3;
using B = engine::HumanBodyBones;

namespace {

// A clip turning the spine 0 -> 90 -> 90 degrees about up over keys at 0, 1 and 2 s (the third
// given first, to check the keys are kept in order) and moving the hips up and forward.
AnimationClip SpineClip() {
    AnimationClip clip("Turn", 30.0f, 0.0f);
    clip.AddRotationKey(B::Spine, 2.0f, Quaternion::Euler(0, 90, 0));
    clip.AddRotationKey(B::Spine, 0.0f, Quaternion::identity());
    clip.AddRotationKey(B::Spine, 1.0f, Quaternion::Euler(0, 90, 0));
    clip.AddRootPositionKey(0.0f, Vector3(0, 1, 0));
    clip.AddRootPositionKey(1.0f, Vector3(0, 2, 4));
    return clip;
}

}  // namespace

TEST(AnimationClip, SamplesBetweenKeysSphericallyForRotationsAndLinearlyForTheRoot) {
    AnimationClip clip = SpineClip();
    struct Case {
        float time;
        float spineYaw;  // degrees
        Vector3 hips;
    };
    const Case cases[] = {
        {-1.0f, 0.0f, {0, 1, 0}},       // before the first key: the first holds
        {0.0f, 0.0f, {0, 1, 0}},        // on a key
        {0.25f, 22.5f, {0, 1.25f, 1}},  // a quarter of the way: a quarter of the angle
        {0.5f, 45.0f, {0, 1.5f, 2}},   {0.9f, 81.0f, {0, 1.9f, 3.6f}},
        {1.5f, 90.0f, {0, 2, 4}},  // between two equal keys; after the last root key
        {9.0f, 90.0f, {0, 2, 4}},  // after the last key: the last holds
    };
    for (const Case& c : cases) {
        Quaternion q;
        ASSERT_TRUE(clip.SampleRotation(B::Spine, c.time, q));
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, c.spineYaw, 0)), 0.0f, 0.01f) << c.time;
        // The turn stays about up: forward goes round towards right.
        Vector3 f = q * Vector3::forward();
        EXPECT_NEAR(f.y, 0.0f, 1e-5f) << c.time;
        Vector3 hips;
        ASSERT_TRUE(clip.SampleRootPosition(c.time, hips));
        EXPECT_NEAR((hips - c.hips).magnitude(), 0.0f, 1e-5f) << c.time;
    }
}

TEST(AnimationClip, KnowsWhichBonesItKeysAndGrowsToItsLastKey) {
    AnimationClip clip = SpineClip();
    EXPECT_TRUE(clip.AnimatesBone(B::Spine));
    EXPECT_FALSE(clip.AnimatesBone(B::Head));
    Quaternion untouched = Quaternion::Euler(10, 20, 30);
    EXPECT_FALSE(clip.SampleRotation(B::Head, 0.5f, untouched));
    EXPECT_EQ(untouched, Quaternion::Euler(10, 20, 30));
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    EXPECT_TRUE(clip.AnimatesRootPosition());

    // A key at the time of another replaces it; keys by frame follow the frame rate.
    clip.AddRotationKey(B::Spine, 1.0f, Quaternion::Euler(0, 30, 0));
    ASSERT_EQ(clip.RotationKeys(B::Spine).size(), 3u);
    clip.AddRotationKeyAtFrame(B::Head, 15, Quaternion::Euler(45, 0, 0));
    EXPECT_FLOAT_EQ(clip.RotationKeys(B::Head).front().time, 0.5f);
    Quaternion q;
    ASSERT_TRUE(clip.SampleRotation(B::Spine, 1.0f, q));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 30, 0)), 0.0f, 0.01f);
}
