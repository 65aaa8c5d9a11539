/*
 * Checks the Animator's state machine rather than its pose: plays, transitions, triggers, damped
 * parameters, clocks, IK callbacks, warnings and copying. Most tests build the same small
 * controller over a set of clips without keys, change parameters or request a play, advance time,
 * and then read the state info or the clip samples. A play only takes effect at the next update,
 * so Update(0) is used to apply it without adding time. Time otherwise comes from world.Step,
 * whose step length is the number given to TestWorld.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::GameObject;
using Type = engine::AnimatorControllerParameterType;

namespace {

// A small character controller: a looping stand state, a 0.4 s non-looping pose clip at 30
// frames a second, a jump on a trigger and a land back on a bool, and an IK layer.
struct Clips {
    // The tests keep these handles so that they can compare a sampled clip by pointer with the one
    // put into the controller.
    std::shared_ptr<AnimationClip> stand = std::make_shared<AnimationClip>("Stand", 30.0f, 2.0f);
    // The clip's name differs from its state's name, "Take 001", on purpose for the lookups: Play
    // and IsName work with state names, while the clip list shows this one.
    std::shared_ptr<AnimationClip> take = std::make_shared<AnimationClip>("Armature|Take 001", 30.0f, 0.4f);
    std::shared_ptr<AnimationClip> jump = std::make_shared<AnimationClip>("Jump", 30.0f, 1.0f);
};

// The order of states and layers matters to the callers, which reach them by index: in layer 0,
// state 0 is the stand, 1 the take and 2 the jump. A fresh controller for each call lets a test
// edit its own without touching another animator's.
std::shared_ptr<AnimatorController> MakeController(const Clips& clips) {
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("Speed", Type::Float);
    c->AddParameter("VerticalSpeed", Type::Float);
    // Grounded by default, so a jump would go straight back to standing; tests that want to stay
    // in Jump must clear this first. It is also the one default that differs from zero, which lets
    // the Rebind test tell defaults from zeroes.
    c->AddParameter("IsGrounded", Type::Bool).defaultBool = true;
    c->AddParameter("Stance", Type::Int);
    c->AddParameter("Jump", Type::Trigger);
    auto& base = c->AddLayer("Base Layer");
    auto& stand = base.AddState("Locomotion_Stand", clips.stand);
    stand.loop = true;
    // This state has no transition out, so it stays current until another play, whatever the
    // parameters are.
    auto& take = base.AddState("Take 001", clips.take);
    take.tag = "Pose";
    auto& jump = base.AddState("Jump", clips.jump);
    jump.tag = "Airborne";
    // With a duration of 0 the switch completes within one update, and no fade has to be waited
    // for.
    stand.AddTransition("Jump").AddCondition(AnimatorConditionMode::If, 0, "Jump").duration = 0.0f;
    jump.AddTransition("Locomotion_Stand").AddCondition(AnimatorConditionMode::If, 0, "IsGrounded").duration =
        0.0f;
    auto& arms = c->AddLayer("Arms");
    // Only this layer, index 1, asks for the IK pass, so one update reports a single "IK 1" and
    // nothing for the base layer.
    arms.iKPass = true;
    arms.AddState("Aim", clips.stand).loop = true;
    return c;
}

Animator* MakeAnimator(const Clips& clips, const char* name = "Hider") {
    auto* animator = GameObject::Create(name)->AddComponent<Animator>();
    animator->runtimeAnimatorController = MakeController(clips);
    return animator;
}

struct IKJournal : engine::Behaviour {
    // The journal pointer is borrowed: it must be set before the first update that reaches
    // OnAnimatorIK, and the vector must outlive this component.
    PLEXO_COMPONENT(IKJournal, 0)
    std::vector<std::string>* journal = nullptr;
    void OnAnimatorIK(int layer) override { journal->push_back("IK " + std::to_string(layer)); }
};

// Being constexpr, this forces the hash to be computed at compile time. It hashes the full path,
// so it names the take of the base layer only.
constexpr int kTakeHash = Animator::StringToHash("Base Layer.Take 001");

}  // namespace

TEST(Animator, StringToHashIsFnv1aAndUsableAsAConstant) {
    static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
    // FNV-1a of "a": (2166136261 ^ 0x61) * 16777619 mod 2^32 = 0xe40c292c.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    // This hash has its top bit set, so as an int it is negative; callers must not treat negative
    // hashes as invalid.
    EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    // The hash covers the whole string, so a full path and a short name give different numbers,
    // although Play and IsName accept both.
    EXPECT_NE(Animator::StringToHash("Base Layer.Take 001"), Animator::StringToHash("Take 001"));
}

TEST(Animator, DampedFloatFollowsTheSmoothDampSpringWithAVelocityPerParameter) {
    TestWorld world;
    Clips clips;
    Animator* a = MakeAnimator(clips);
    // Smooth time 0.1 s, steps of 1/60 s: omega = 20, x = 1/3,
    // e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) = 0.7166556.
    // Step 1 from rest: temp = (0 + 20 * -1) / 60 = -1/3; v = (0 + 20/3) e = 4.777704;
    // out = 1 + (-1 - 1/3) e = 0.0444592. Steps 2 and 3 continue with that velocity.
    const float expected[] = {0.0444592f, 0.1440079f, 0.2638582f};
    // Step 2 shows the kept velocity: the distance is 0.0444592 - 1 = -0.9555408, temp = (4.777704
    // - 19.110816) / 60 = -0.2388852, and out = 1 - 1.194426 e = 0.1440079. Had the velocity been
    // lost between calls, the result would be about 0.0869.
    for (float want : expected) {
        a->SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
        // A second parameter damped in between has its own velocity and leaves Speed's alone.
        a->SetFloat(Animator::StringToHash("VerticalSpeed"), -5.0f, 0.3f, 1.0f / 60.0f);
        EXPECT_NEAR(a->GetFloat("Speed"), want, 1e-5);
    }
    // A plain set stops the spring: the next damped step starts from rest at the set value.
    a->SetFloat("Speed", 0.0f);
    a->SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
    EXPECT_NEAR(a->GetFloat("Speed"), 0.0444592f, 1e-5);
    // A zero step changes nothing.
    a->SetFloat("Speed", 1.0f, 0.1f, 0.0f);
    EXPECT_NEAR(a->GetFloat("Speed"), 0.0444592f, 1e-5);
    EXPECT_TRUE(world.Log().Warnings().empty());
}

TEST(Animator, PlayAtANormalisedTimeAppliesAtTheNextUpdateAndSamplesTheClip) {
    struct Case {
        const char* state;
        float normalizedTime;
        bool loop;
        float clipTime;  // seconds into the 0.4 s clip
    };
    // The clip time is the normalised time multiplied by 0.4 s, after clamping to 1 or, for a
    // loop, dropping the whole turns: 1.25 wraps to 0.25, which is 0.1 s.
    const Case cases[] = {
        {"Base Layer.Take 001", 0.5f, false, 0.2f},
        {"Take 001", 0.2f, false, 0.08f},
        {"Take 001", 1.0f, false, 0.4f},   // the last moment, not the first
        {"Take 001", 1.75f, false, 0.4f},  // beyond the end: still the last moment
        {"Take 001", 1.0f, true, 0.0f},    // a looping state wraps
        {"Take 001", 1.25f, true, 0.1f},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Clips clips;
        auto* a = GameObject::Create("Figure")->AddComponent<Animator>();
        auto controller = MakeController(clips);
        // Index 1 is the take. The flag is changed before the animator is given the controller, so
        // no rebind is needed for it.
        controller->layers[0].states[1].loop = c.loop;
        a->runtimeAnimatorController = controller;
        world.Step();
        a->Play(c.state, 0, c.normalizedTime);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion_Stand")) << "not before the update";
        a->Update(0.0f);
        auto info = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(info.fullPathHash, kTakeHash) << c.state;
        // The state reports its time as it was asked for, without clamping or wrapping: 1.75 stays
        // 1.75 while the sampled clip rests at 0.4 s.
        EXPECT_FLOAT_EQ(info.normalizedTime, c.normalizedTime) << c.state;
        EXPECT_FLOAT_EQ(info.length, 0.4f);
        auto samples = a->GetClipSamples(0);
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].clip, clips.take);
        EXPECT_NEAR(samples[0].time, c.clipTime, 1e-6) << c.state << " at " << c.normalizedTime;
        EXPECT_EQ(samples[0].weight, 1.0f);
    }
}

TEST(Animator, PlayWithoutATimeKeepsTheCurrentStateAndStartsAnotherFromZero) {
    TestWorld world(0.1f);
    Clips clips;
    Animator* a = MakeAnimator(clips);
    world.Step(5);  // 0.5 s into the 2 s stand loop
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
    // Without a time, a play of the state that is already current must not restart it: the loop
    // stays at 0.5 / 2 = 0.25.
    a->Play("Locomotion_Stand");
    a->Update(0.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
    // The same call without a time does start from 0 when it names another state.
    a->Play(kTakeHash);
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Take 001"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Layer -1 finds a state that only a later layer has.
    a->Play("Aim", -1, 0.5f);
    a->Update(0.0f);
    // The layer's weight is still 0 here, yet its state and time are tracked like those of the
    // base layer.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Arms.Aim"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
}

TEST(Animator, SpeedZeroFreezesTimeTransitionsAndTriggers) {
    TestWorld world(0.1f);
    Clips clips;
    Animator* a = MakeAnimator(clips);
    a->speed = 1.0f;
    a->Play(kTakeHash, 0, 0.5f);
    a->Update(0.0f);
    a->speed = 0.0f;
    // These steps add up to 1 s, enough to run the 0.4 s clip past its end if time were moving.
    world.Step(10);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_NEAR(a->GetClipSamples(0)[0].time, 0.2f, 1e-6);

    // A trigger set while frozen neither fires nor is consumed; it fires once time runs again.
    a->Play("Locomotion_Stand", 0, 0.0f);
    a->Update(0.0f);  // a pending play still applies at speed 0
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion_Stand"));
    a->SetTrigger("Jump");
    world.Step(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion_Stand"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // GetBool also reads triggers, which is how these tests see whether one is still pending.
    EXPECT_TRUE(a->GetBool("Jump"));
    a->speed = 1.0f;
    // Cleared before time runs again, so that the jump's way back on IsGrounded is closed and the
    // state can be observed.
    a->SetBool("IsGrounded", false);
    world.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));
}

TEST(Animator, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
    TestWorld world(0.1f);
    Clips clips;
    Animator* a = MakeAnimator(clips);
    // Keeps the later jump from landing at once, so the checks for staying airborne mean
    // something.
    a->SetBool("IsGrounded", false);
    a->Play(kTakeHash, 0, 0.0f);  // no transition out of the pose tests the trigger
    world.Step();
    a->SetTrigger("Jump");
    world.Step(5);
    EXPECT_TRUE(a->GetBool("Jump")) << "nothing used it";
    a->ResetTrigger("Jump");
    // The stand state does test the trigger, so going back to it shows that the reset really
    // cleared it; a trigger still set would start a jump in the steps that follow.
    a->Play("Locomotion_Stand", 0, 0.0f);
    world.Step(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion_Stand"))
        << "a reset trigger fires nothing";
    a->SetTrigger(Animator::StringToHash("Jump"));
    world.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(a->GetBool("Jump")) << "consumed by the transition";
    world.Step(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump")) << "still airborne";
    // The bool is read again on each update, so setting it now is enough to let the waiting jump
    // land on the next step.
    a->SetBool("IsGrounded", true);
    world.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion_Stand"));
}

TEST(Animator, StateInfoMatchesShortNameFullPathEitherHashAndTag) {
    TestWorld world;
    Clips clips;
    Animator* a = MakeAnimator(clips);
    a->Play("Take 001", 0, 0.0f);
    a->Update(0.0f);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    struct Case {
        const char* name;
        bool matches;
    };
    // A match needs the whole short name or the whole path with its layer, in the same case. The
    // layer's name alone, or the right state under the wrong layer, does not match.
    for (Case c : {Case{"Take 001", true}, Case{"Base Layer.Take 001", true}, Case{"take 001", false},
                   Case{"Arms.Take 001", false}, Case{"Base Layer", false}, Case{"Jump", false}}) {
        EXPECT_EQ(info.IsName(c.name), c.matches) << c.name;
        EXPECT_EQ(info.IsName(Animator::StringToHash(c.name)), c.matches) << c.name;
    }
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Take 001"));
    EXPECT_TRUE(info.IsTag("Pose"));
    EXPECT_FALSE(info.IsTag("Airborne"));
    EXPECT_FALSE(info.loop);
    EXPECT_FALSE(engine::AnimatorStateInfo{}.IsName(""));
}

TEST(Animator, CrossFadeRunsBothStatesForItsDurationThenSwitches) {
    TestWorld world(0.1f);
    Clips clips;
    auto controller = MakeController(clips);
    auto& stand = controller->layers[0].states[0];
    // Reuses the 1 s jump clip, so seconds and normalised time are the same number in the sums
    // below.
    auto& walk = controller->layers[0].AddState("Walk", clips.jump);
    walk.loop = true;
    auto& t = stand.AddTransition("Walk").AddCondition(AnimatorConditionMode::Greater, 0.1f, "Speed");
    t.duration = 0.3f;
    // The offset is a normalised time in the target state: the walk enters at its middle, not at
    // its start.
    t.offset = 0.5f;
    auto* a = GameObject::Create("Walker")->AddComponent<Animator>();
    a->runtimeAnimatorController = controller;
    world.Step();
    a->SetFloat("Speed", 0.5f);
    // This step only starts the fade; none of its 0.1 s counts towards the fade or the walk.
    world.Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion_Stand"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Walk"));
    world.Step();
    auto samples = a->GetClipSamples(0);
    // Stops here if the count is wrong, since both entries are indexed below. The state being left
    // comes first and the one fading in second, with weight 0.1 / 0.3 after one step of fading.
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_NEAR(samples[1].weight, 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(samples[0].weight + samples[1].weight, 1.0f, 1e-6);
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5);  // offset 0.5 + 0.1 s of 1 s
    // Two more steps complete the 0.3 s. The walk keeps the time gathered during the fade, 0.5 +
    // 0.3 = 0.8, instead of starting again when it becomes current.
    world.Step(2);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-5);
}

TEST(Animator, ExitTimeWaitsForTheSourceToReachIt) {
    struct Case {
        bool loop;
        float exitTime;
        // After n frames the state is at 0.1 n, and the switch comes on the first frame that
        // reaches the exit time. For 0.75 the seventh frame (0.7) still shows Jump and the eighth
        // (0.8) switches; for 1.0 it takes the tenth.
        int framesBeforeSwitch;  // at 0.1 s a frame on a 1 s clip
    };
    for (Case c : {Case{false, 0.75f, 7}, Case{false, 1.0f, 9}, Case{true, 0.5f, 4}}) {
        TestWorld world(0.1f);
        Clips clips;
        auto controller = MakeController(clips);
        auto& jump = controller->layers[0].states[2];
        jump.loop = c.loop;
        // Removes the way back on IsGrounded, which is true by default and would leave the jump
        // long before the exit time.
        jump.transitions.clear();
        auto& t = jump.AddTransition("Take 001");
        t.hasExitTime = true;
        t.exitTime = c.exitTime;
        t.duration = 0.0f;
        auto* a = GameObject::Create("Jumper")->AddComponent<Animator>();
        a->runtimeAnimatorController = controller;
        a->Play("Jump", 0, 0.0f);
        world.Step();  // applies the play; 0.1 s passes
        world.Step(c.framesBeforeSwitch - 1);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump")) << c.exitTime;
        world.Step();
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Take 001")) << c.exitTime;
    }
}

TEST(Animator, RebindResetsStatesParametersAndWeightsAndPicksUpEdits) {
    TestWorld world(0.1f);
    Clips clips;
    Animator* a = MakeAnimator(clips);
    world.Step(3);
    // A damped set leaves a velocity behind as well as a value, and the last check of this test
    // needs one there to show that Rebind clears it.
    a->SetFloat("Speed", 0.7f, 0.1f, 0.1f);
    a->SetBool("IsGrounded", false);
    a->SetInteger("Stance", 2);
    a->SetTrigger("Jump");
    a->SetLayerWeight(1, 0.5f);
    a->Play(kTakeHash, 0, 0.3f);
    a->Update(0.0f);
    // Edits the controller while the animator is already using it; the test looks for the new
    // state only after Rebind has gone through the controller again.
    a->runtimeAnimatorController->layers[0].AddState("Crawl");

    a->Rebind();
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
    // Rebind restores the default declared in the controller, which for this parameter is true,
    // not zero.
    EXPECT_TRUE(a->GetBool("IsGrounded"));
    EXPECT_EQ(a->GetInteger("Stance"), 0);
    EXPECT_FALSE(a->GetBool("Jump"));
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);  // a layer above the base starts silent
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Locomotion_Stand"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Crawl")));
    // The damping spring starts from rest again.
    a->SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
    EXPECT_NEAR(a->GetFloat("Speed"), 0.0444592f, 1e-5);
}

TEST(Animator, FrameUpdateFollowsItsClockAndOnlyEnabledAnimatorsOnActiveObjects) {
    TestWorld world(0.1f);
    Clips clips;
    Animator* scaled = MakeAnimator(clips, "Scaled");
    Animator* unscaled = MakeAnimator(clips, "Unscaled");
    unscaled->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    Animator* disabled = MakeAnimator(clips, "Disabled");
    disabled->enabled = false;
    Animator* hidden = MakeAnimator(clips, "Hidden");
    hidden->gameObject()->SetActive(false);
    // With the time scale at 1 both clocks advance 0.4 s. The four steps after the scale drops to
    // 0 reach only the unscaled animator, which ends at 0.8 s of its 2 s loop, or 0.4.
    world.Step(4);
    engine::Time::SetTimeScale(0.0f);
    world.Step(4);
    auto time = [](Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; };
    EXPECT_NEAR(time(scaled), 0.2f, 1e-5);  // 0.4 s of the 2 s loop, then frozen
    EXPECT_NEAR(time(unscaled), 0.4f, 1e-5);
    EXPECT_EQ(time(disabled), 0.0f);
    EXPECT_EQ(time(hidden), 0.0f);
    // A disabled animator still answers a deliberate update.
    disabled->Update(0.2f);
    // The explicit 0.2 s is taken as given: 0.2 / 2 = 0.1, with nothing added for the frames
    // missed while disabled.
    EXPECT_NEAR(time(disabled), 0.1f, 1e-5);
}

TEST(Animator, EachNewEngineGetsItsOwnFrameUpdate) {
    Clips clips;
    // The clips outlive each world, while the world and its animator are made anew. If the frame
    // update were hooked up only once per process, the second run would stay at 0 instead of
    // reaching 0.2 / 2 = 0.1.
    for (int run = 0; run < 3; ++run) {
        TestWorld world(0.1f);
        Animator* a = MakeAnimator(clips);
        world.Step(2);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5) << "run " << run;
        engine::Destroy(a->gameObject());
        // Runs one more frame after the destroy, so the frame update also has to cope with the
        // animator's removal.
        world.Step();
    }
}

TEST(Animator, IKPassRunsOnTheObjectsBehavioursForIKLayersAfterEachUpdate) {
    // Declared before the world so that it is destroyed after it: the components hold a bare
    // pointer to it.
    std::vector<std::string> journal;
    TestWorld world;
    Clips clips;
    Animator* a = MakeAnimator(clips);
    auto* ik = a->gameObject()->AddComponent<IKJournal>();
    ik->journal = &journal;
    // A listener on another object must stay silent. It writes to the same journal, so a stray
    // callback would show up as an extra entry.
    auto* other = GameObject::Create("Other")->AddComponent<IKJournal>();
    other->journal = &journal;
    world.Step();
    EXPECT_EQ(journal, std::vector<std::string>{"IK 1"});
    a->Update(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"IK 1", "IK 1"}));
    // A disabled behaviour is passed over even though the animator itself still updates, so the
    // count stays at 2.
    ik->enabled = false;
    world.Step();
    EXPECT_EQ(journal.size(), 2u);
}

TEST(Animator, BadNamesLogOneWarningEachAndNothingElseHappens) {
    TestWorld world;
    Clips clips;
    Animator* a = MakeAnimator(clips);
    // Repeating both bad calls shows that each problem is logged once and not once per call, which
    // would flood the log of a caller running every frame.
    for (int i = 0; i < 3; ++i) {
        a->SetFloat("Sped", 1.0f);
        a->SetFloat("IsGrounded", 1.0f);
    }
    a->Play("Dance", 0, 0.0f);
    a->Play(kTakeHash, 4, 0.0f);
    // Reading an unknown parameter gives 0 and, as the list below shows, adds no second warning
    // for a name already reported.
    EXPECT_EQ(a->GetFloat("Sped"), 0.0f);
    // No update has run yet, so the bad plays are reported by the Play call itself.
    EXPECT_EQ(world.Log().Warnings(),
              (std::vector<std::string>{"Animator has no parameter \"Sped\".",
                                        "Animator parameter \"IsGrounded\" is a bool, not a float.",
                                        "Animator has no state \"Dance\".", "Animator has no layer 4."}));
    // Without a controller everything is quietly ignored.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetFloat("Speed", 1.0f);
    bare->Play(kTakeHash, 0, 0.2f);
    bare->Update(0.0f);
    // With no controller there is no current state, and a hash of 0 stands for that.
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
    EXPECT_EQ(world.Log().Warnings().size(), 4u);
}

TEST(AnimatorController, ListsEachClipOnceInLayerAndStateOrder) {
    Clips clips;
    auto controller = MakeController(clips);
    auto list = controller->animationClips();
    // The stand clip is used by both the base layer and the arms layer, so four states yield three
    // clips, listed in the order of their first use.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], clips.stand);
    EXPECT_EQ(list[1]->name, "Armature|Take 001");
    EXPECT_EQ(list[2], clips.jump);
    // A frame becomes seconds by dividing by the frame rate: 6 / 30 = 0.2. Frame 30 would be 1 s,
    // beyond the 0.4 s clip.
    EXPECT_NEAR(clips.take->TimeOfFrame(6), 0.2f, 1e-6);
    EXPECT_NEAR(clips.take->TimeOfFrame(30), 0.4f, 1e-6);  // clamped to the clip
}

TEST(Animator, ACopyKeepsTheStateAndThenRunsOnItsOwn) {
    TestWorld world(0.1f);
    Clips clips;
    Animator* a = MakeAnimator(clips);
    a->SetFloat("Speed", 0.3f);
    a->Play(kTakeHash, 0, 0.5f);
    // Applies the play before copying, so the copy starts from a current state and not from a
    // pending request.
    a->Update(0.0f);
    Animator* copy = engine::Instantiate(a);
    // Freezes only the original, after the copy was taken. The copy keeps its own speed and moves
    // on by 0.1 / 0.4 = 0.25 to reach 0.75.
    a->speed = 0.0f;
    world.Step();
    EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo(0).IsName("Take 001"));
    EXPECT_NEAR(copy->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_EQ(copy->GetFloat("Speed"), 0.3f);
}
