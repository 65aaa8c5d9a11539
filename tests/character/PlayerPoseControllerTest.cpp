/*
 * Drives PlayerPoseController through its menu buttons and checks what a choice does to the
 * animator, to the height of the model and to the trace. PoserScene builds a hider, its clip and
 * its menu, and can leave out one reference at a time. Tests normally call Open first and then
 * press a choice: a pose freezes the clip at one frame, sitting also lowers the model, and idle or
 * disabling the controller undoes both.
 */
#include "game/character/PlayerPoseController.h"

#include <gtest/gtest.h>

#include "content/kit/UiKit.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Vector3;
using namespace character_fixtures;

namespace {

// The model is null when the scene was built with Model missing, so ModelHeight must not be used
// on that one.
struct Poser {
    PlayerPoseController* poses;
    engine::Animator* animator;
    engine::Transform* model;
};

// The animator is never missing: the engine adds one with the component.
enum Missing { None, Clip, Emotes, Menu, Idle, TPose, HandsUp, SitDown, Model };

engine::Button* Choice(const char* name, engine::Transform* parent) {
    return content::MakeButton(name, parent, {0.5f, 0.5f}, {0, 0}, {50, 50}, "", engine::Color::white());
}

// A hider with its model as first child, an animator with the pose state, and the menu's buttons.
Poser PoserScene(Missing missing = None, float frameRate = 30.0f) {
    auto* canvas = content::MakeCanvas("Match Canvas")->transform();
    auto* go = GameObject::Create("Hider");
    GameObject* model = nullptr;
    if (missing != Model) {
        model = GameObject::Create("Model", go->transform());
        // Starts off zero, so that standing up has to restore the height the model had and cannot
        // simply reset it to 0.
        model->transform()->SetLocalPosition(Vector3(0, 0.25f, 0));
    }
    auto clip = std::make_shared<engine::AnimationClip>("Take 001", frameRate, 0.4f);
    auto* poses = go->AddComponent<PlayerPoseController>();
    // The animator state and the controller get the same clip object, so a time worked out from
    // the clip's frame rate means the same moment in the state.
    engine::Animator* animator = ContractAnimator(go, "Locomotion_Stand", clip);
    if (missing != Clip) poses->poseClip = clip;
    if (missing != Emotes) poses->emotesButton = Choice("Emotes button", canvas);
    // Created even for the Menu case, because the buttons need it as their parent; only the
    // controller's reference stays empty.
    auto* menu = content::UiObject("Poses Menu", canvas, {0.5f, 0.5f}, {0, 0}, {100, 300});
    if (missing != Menu) poses->posesMenu = menu->gameObject();
    if (missing != Idle) poses->idleButton = Choice("Idle Button", menu);
    if (missing != TPose) poses->tPoseButton = Choice("T-Pose Button", menu);
    if (missing != HandsUp) poses->handsUpButton = Choice("Hands Up Button", menu);
    if (missing != SitDown) poses->sitDownButton = Choice("Sit Down Button", menu);
    // Starts closed, because the emotes button toggles: the first press in Open has to be the one
    // that shows it.
    menu->gameObject()->SetActive(false);
    return {poses, animator, model ? model->transform() : nullptr};
}

float ModelHeight(const Poser& p) {
    return p.model->localPosition().y;
}

// Where in the pose state the animator stands, in clip seconds.
float ClipTime(const Poser& p) {
    auto state = p.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Base Layer.Take 001"));
    // Normalized time is a fraction of the state's length: 0.5 of a 0.4 s clip is 0.2 s.
    return state.normalizedTime * state.length;
}

// Call it only while the menu is closed; on an open menu the press would close it and the check
// would fail.
void Open(const Poser& p) {
    p.poses->emotesButton->Press();
    ASSERT_TRUE(p.poses->posesMenu->activeSelf());
}

}  // namespace

TEST(PlayerPoseController, APoseFreezesTheClipAtItsFrameClampedToTheClip) {
    struct Case {
        float frameRate;
        int frame;
        float clipTime;
    };
    // The time is the frame divided by the rate, kept within the 0.4 s clip: 6 / 30 = 0.2, 40 / 30
    // = 1.33 becomes 0.4, and -3 becomes 0. Rates below 1 must work too: 6 / 0.2 = 30 s also ends
    // at 0.4.
    for (auto c : {Case{30, 0, 0.0f}, Case{30, 6, 0.2f}, Case{30, 10, 0.333f}, Case{30, 40, 0.4f},
                   Case{30, -3, 0.0f}, Case{0.5f, 0, 0.0f}, Case{0.2f, 6, 0.4f}}) {
        TraceRecorder trace;
        TestWorld world;
        auto p = world.Build([&] { return PoserScene(None, c.frameRate); });
        // Changed after the scene is built, so the controller has to read the frame when the
        // button is pressed.
        p.poses->handsUpFrame = c.frame;
        Open(p);
        p.poses->handsUpButton->Press();
        EXPECT_NEAR(ClipTime(p), c.clipTime, 1e-3f) << c.frameRate << " fps, frame " << c.frame;
        EXPECT_FLOAT_EQ(p.animator->speed, 0.0f);
        world.Step(10);
        EXPECT_NEAR(ClipTime(p), c.clipTime, 1e-3f) << "held";
        auto poses = trace.Events("pose");
        // One event for the press and none for the ten frames the pose was held.
        ASSERT_EQ(poses.size(), 1u);
        EXPECT_EQ(poses[0]["obj"], "Hider");
        EXPECT_EQ(poses[0]["pose"], "hands-up");
        EXPECT_NEAR(poses[0]["clipTime"].get<double>(), c.clipTime, 1e-3);
    }
}

TEST(PlayerPoseController, TheSitLowersTheModelOnceAndEveryOtherChoiceRaisesItFirst) {
    TraceRecorder trace;
    TestWorld world;
    auto p = world.Build([] { return PoserScene(); });
    Open(p);
    p.poses->sitDownButton->Press();
    // 0.25 - 1.12 = -0.87; lowering it a second time would give -1.99.
    EXPECT_NEAR(ModelHeight(p), 0.25f - 1.12f, 1e-5f);
    // The sit stands at frame 10 by default, and the hands-up pose further down at frame 6, which
    // is 6 / 30 = 0.2 s.
    EXPECT_NEAR(ClipTime(p), 10.0f / 30.0f, 1e-3f);
    p.poses->sitDownButton->Press();
    EXPECT_NEAR(ModelHeight(p), 0.25f - 1.12f, 1e-5f) << "sitting twice lowers it once";
    p.poses->handsUpButton->Press();
    EXPECT_NEAR(ModelHeight(p), 0.25f, 1e-5f);
    EXPECT_NEAR(ClipTime(p), 0.2f, 1e-3f);
    p.poses->sitDownButton->Press();
    p.poses->tPoseButton->Press();
    EXPECT_NEAR(ModelHeight(p), 0.25f, 1e-5f);
    EXPECT_TRUE(p.poses->posesMenu->activeSelf()) << "choosing does not close the menu";
    // The second sit is traced although it moves nothing: the trace records choices, not changes
    // of height.
    EXPECT_EQ(trace.Strings("pose", "pose"),
              (std::vector<std::string>{"sit", "sit", "hands-up", "sit", "t-pose"}));
}

TEST(PlayerPoseController, IdleResumesStandingWithoutAPendingJumpOrLanding) {
    TraceRecorder trace;
    TestWorld world;
    auto p = world.Build([] { return PoserScene(); });
    Open(p);
    p.poses->sitDownButton->Press();
    // The test controller has no transitions to use up a trigger, so both would still be set here
    // if idle did not clear them.
    p.animator->SetTrigger("Jump");
    p.animator->SetTrigger("Land");
    p.poses->idleButton->Press();
    EXPECT_FALSE(p.animator->GetBool("Jump"));
    EXPECT_FALSE(p.animator->GetBool("Land"));
    // The pose had set the speed to 0; left there, the standing state would be frozen as well.
    EXPECT_FLOAT_EQ(p.animator->speed, 1.0f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Locomotion_Stand"));
    EXPECT_NEAR(ModelHeight(p), 0.25f, 1e-5f);
    auto idle = trace.Events("pose").back();
    EXPECT_EQ(idle["pose"], "idle");
    // Idle holds no frame of the clip, so its event carries no time.
    EXPECT_FALSE(idle.contains("clipTime"));
}

TEST(PlayerPoseController, DisabledItStandsUpHidesTheMenuAndIgnoresChoices) {
    TestWorld world;
    auto p = world.Build([] { return PoserScene(); });
    Open(p);
    p.poses->sitDownButton->Press();
    // No frame is stepped before the checks, so disabling must undo the pose at once.
    p.poses->enabled = false;
    EXPECT_NEAR(ModelHeight(p), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(p.animator->speed, 1.0f);
    EXPECT_FALSE(p.poses->posesMenu->activeSelf());
    // A menu opened by other means still does nothing: a caught hider is never posed or sunk.
    p.poses->posesMenu->SetActive(true);
    p.poses->sitDownButton->Press();
    p.poses->emotesButton->Press();
    EXPECT_NEAR(ModelHeight(p), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(p.animator->speed, 1.0f);
    EXPECT_TRUE(p.poses->posesMenu->activeSelf()) << "the emotes button no longer toggles it";
}

TEST(PlayerPoseController, TheMenuClosesInAnyFrameWithoutTheEmotesButton) {
    TestWorld world;
    auto p = world.Build([] { return PoserScene(); });
    Open(p);
    world.Step();
    EXPECT_TRUE(p.poses->posesMenu->activeSelf());
    p.poses->emotesButton->gameObject()->SetActive(false);  // the match hides it at a catch
    // Nothing was pressed, so it is the controller's own frame update that closes the menu.
    world.Step();
    EXPECT_FALSE(p.poses->posesMenu->activeSelf());
    p.poses->emotesButton->gameObject()->SetActive(true);
    // Showing the button again does not reopen the menu; if it did, this press would close it and
    // Open would fail.
    Open(p);
    p.poses->emotesButton->Press();
    EXPECT_FALSE(p.poses->posesMenu->activeSelf()) << "the emotes button toggles";
}

TEST(PlayerPoseController, AMissingReferenceLogsOneErrorAndNoButtonReacts) {
    for (Missing m : {Clip, Emotes, Menu, Idle, TPose, HandsUp, SitDown, Model}) {
        TestWorld world;
        auto p = world.Build([&] { return PoserScene(m); });
        // Comparing the whole list also catches a second error for the same missing reference.
        EXPECT_EQ(
            world.Log().Errors(),
            std::vector<std::string>{
                "Player pose system is missing an Animator, Take 001, or an existing pose UI reference."})
            << m;
        EXPECT_FALSE(p.poses->enabled);
        // Skips the two cases in which one of these pointers is itself the missing reference; in
        // the other six the press must leave the menu closed.
        if (p.poses->emotesButton && p.poses->posesMenu) {
            p.poses->emotesButton->Press();
            EXPECT_FALSE(p.poses->posesMenu->activeSelf());
        }
    }
}
