/*
 * Checks the component that plays a tween from its authored fields. Each test builds its objects
 * inside a function given to world.Build, so the fields are set before the component is enabled
 * and can start by itself. The world is then stepped in 10 ms frames, and the transform is
 * compared with the eased value at that frame. Disabling, enabling, copying and calling Play() by
 * hand are the controls tried on it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "tests/support/TestWorld.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::TweenAnimation;
using engine::Vector3;

namespace {

constexpr float kStep = 0.01f;

// A pointing finger that pulses between its size and 1.15 times it, half a second each way.
TweenAnimation* FingerFixture() {
    auto* finger = GameObject::Create("Finger");
    auto* pulse = finger->AddComponent<TweenAnimation>();
    pulse->from = Vector3::one();
    pulse->to = Vector3(1.15f, 1.15f, 1.15f);
    pulse->duration = 0.5f;
    pulse->ease = Ease::InOutSine;
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    return pulse;
}

// One axis is enough, because from and to are the same on all three.
float ScaleOf(const TweenAnimation* a) {
    return a->transform()->localScale().x;
}

}  // namespace

TEST(TweenAnimation, ASceneAuthoredPulsePlaysBackAndForthWithoutEnd) {
    TestWorld world(kStep);
    auto* pulse = world.Build(FingerFixture);
    // The component returned by Build must be the one found by name in the scene, so later checks
    // look at the live object.
    ASSERT_EQ(pulse->gameObject()->scene()->FindObject("Finger")->GetComponent<TweenAnimation>(), pulse);
    EXPECT_TRUE(pulse->IsPlaying());
    EXPECT_EQ(ScaleOf(pulse), 1.0f);
    // Half way is 1 + 0.15 * 0.5 = 1.075. Frame 1025 is ten whole pulses and 25 frames, to show
    // that the loop neither ends nor drifts.
    const std::pair<int, float> checks[] = {
        {25, 1.075f},  // InOutSine(0.5) half way out
        {50, 1.15f},   // the far end
        {75, 1.075f},  // half way back
        {100, 1.0f},   // back at the start
        {1025, 1.075f},
    };
    int at = 0;
    for (auto [frame, scale] : checks) {
        world.Step(frame - at);
        at = frame;
        EXPECT_NEAR(ScaleOf(pulse), scale, 1e-4f) << "frame " << frame;
    }
    EXPECT_TRUE(pulse->IsPlaying());
}

TEST(TweenAnimation, DisablingKillsItAndEnablingPlaysItAgainFromTheStart) {
    struct Case {
        const char* name;
        std::function<void(TweenAnimation*, bool on)> toggle;
    };
    const Case cases[] = {
        {"the component", [](TweenAnimation* a, bool on) { a->enabled = on; }},
        {"the object", [](TweenAnimation* a, bool on) { a->gameObject()->SetActive(on); }},
    };
    for (const auto& c : cases) {
        TestWorld world(kStep);
        auto* pulse = world.Build(FingerFixture);
        world.Step(25);
        // Kept from before the toggle, so that the old tween itself can be seen to have ended.
        auto first = pulse->tween();
        c.toggle(pulse, false);
        EXPECT_FALSE(pulse->IsPlaying()) << c.name;
        EXPECT_FALSE(first->IsActive()) << c.name;
        // Disabling leaves the scale where it was; it does not jump back to from.
        float held = ScaleOf(pulse);
        world.Step(30);
        EXPECT_EQ(ScaleOf(pulse), held) << c.name;
        c.toggle(pulse, true);
        // Checked with no step in between: enabling writes the from value at once.
        EXPECT_EQ(ScaleOf(pulse), 1.0f) << c.name;
        EXPECT_TRUE(pulse->IsPlaying()) << c.name;
        // A fresh start reads 1.075 after 25 frames; had the old tween gone on from frame 25, this
        // would be 1.15.
        world.Step(25);
        EXPECT_NEAR(ScaleOf(pulse), 1.075f, 1e-4f) << c.name;
    }
}

TEST(TweenAnimation, ACopyRunsItsOwnTween) {
    TestWorld world(kStep);
    auto* pulse = world.Build(FingerFixture);
    world.Step(25);
    // Made 25 frames into the original's pulse. The copy starts from the beginning, so 25 frames
    // later it is at 1.075 and not at the far end, and disabling the original must not stop it.
    auto* copy = engine::Instantiate(pulse);
    ASSERT_NE(copy, pulse);
    EXPECT_NE(copy->tween(), pulse->tween());
    pulse->enabled = false;
    EXPECT_TRUE(copy->IsPlaying());
    world.Step(25);
    EXPECT_NEAR(ScaleOf(copy), 1.075f, 1e-4f);
}

TEST(TweenAnimation, AuthoredAnglesSpinAsNumbersAndUnscaledTimeRunsWhilePaused) {
    TestWorld world(kStep);
    engine::Time::SetTimeScale(0.0f);
    auto* spinner = world.Build([] {
        auto* a = GameObject::Create("Spinner")->AddComponent<TweenAnimation>();
        a->property = TweenAnimation::Property::LocalEulerAngles;
        a->from = Vector3::zero();
        // 0 and 360 are the same rotation, so turning the short way would not move at all.
        // Interpolated as numbers, z passes 180 at frame 50 and 270 at frame 75.
        a->to = Vector3(0, 0, 360);
        a->duration = 1.0f;
        a->ease = Ease::Linear;
        a->loopType = LoopType::Restart;
        a->unscaledTime = true;
        return a;
    });
    world.Step(50);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 180.0f, 1e-2f);
    world.Step(25);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 270.0f, 1e-2f);
}

TEST(TweenAnimation, AnimatesAnotherTransformWhenGivenOneAndWaitsWhenNotToPlayOnEnable) {
    TestWorld world(kStep);
    struct Built {
        TweenAnimation* a;
        GameObject* other;
    };
    auto built = world.Build([] {
        auto* other = GameObject::Create("Other");
        auto* a = GameObject::Create("Driver")->AddComponent<TweenAnimation>();
        a->target = other->transform();
        a->property = TweenAnimation::Property::LocalPosition;
        a->from = Vector3::zero();
        a->to = Vector3(0, 2, 0);
        a->ease = Ease::Linear;
        a->loops = 1;
        // Set inside the builder, this holds the component back when it is enabled; the first ten
        // steps show it waiting for Play().
        a->playOnEnable = false;
        return Built{a, other};
    });
    world.Step(10);
    EXPECT_FALSE(built.a->IsPlaying());
    built.a->Play();
    // The duration is left at its default of 0.5 s, so 25 frames are half way to y = 2.
    world.Step(25);
    EXPECT_NEAR(built.other->transform()->localPosition().y, 1.0f, 1e-5f);
    // The driver's own transform must stay put when a target is given.
    EXPECT_EQ(built.a->transform()->localPosition(), Vector3::zero());
    world.Step(25);
    EXPECT_EQ(built.other->transform()->localPosition(), Vector3(0, 2, 0));
    EXPECT_FALSE(built.a->IsPlaying());
}
