// The match's fade overlay, its animated messages and the hint arrow.
#include <gtest/gtest.h>

#include <cmath>

#include "content/boot/AdsObjects.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/tween/Easing.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/Ads_Manager.h"
#include "game/flow/GameplayNames.h"
#include "tests/flow/MatchTestSupport.h"

using namespace match_test;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The length of one step. Some expected values below count it exactly, because messages and fades
// take their first step in the call that starts them.
constexpr float kFrame = 1.0f / 60.0f;

// A match scene whose lobby lasts long enough that nothing of the timeline interferes.
engine::Ref<GameplaySequenceController> QuietMatch(TestWorld& world, float fadeDuration = 0.45f) {
    MatchFixture fixture;
    fixture.lobbyDuration = 60;
    fixture.fadeDuration = fadeDuration;
    auto c = world.Build(fixture);
    // Runs past the opening fade with three frames to spare, 0.5 s by default, so callers start
    // with a clear overlay and most of the 60 s lobby still ahead.
    world.Advance(fadeDuration + 3 * kFrame);
    return c;
}

// The scale at which character i is drawn against its laid-out quad.
float CharacterScale(engine::RichText* label, int i) {
    // Compares two sources: the layout says where the character rests, while the label's mesh
    // holds the vertices as the animation has moved them.
    auto& info = label->textInfo();
    const auto& ch = info.characterInfo[static_cast<size_t>(i)];
    const auto& drawn = label->meshes()[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
    // A character owns four vertices in a row from vertexIndex. The first is the bottom left
    // corner and the one two further on the top right, so their difference in x is the drawn
    // width.
    const auto v = static_cast<size_t>(ch.vertexIndex);
    // Gives 0 for a collapsed letter, 1 at rest and more than 1 in an overshoot. The laid-out
    // width is the divisor, so ask only for characters that have one.
    return (drawn[v + 2].x - drawn[v].x) / (ch.topRight.x - ch.bottomLeft.x);
}

// The midpoint of two opposite corners stays where it is when a letter is scaled about its own
// centre, at any scale, so any movement of it reveals a wrong pivot.
Vector3 CharacterCentre(engine::RichText* label, int i) {
    auto& info = label->textInfo();
    const auto& ch = info.characterInfo[static_cast<size_t>(i)];
    const auto& drawn = label->meshes()[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
    const auto v = static_cast<size_t>(ch.vertexIndex);
    return (drawn[v] + drawn[v + 2]) * 0.5f;
}

// Brings the angle into the range above -180 up to and including 180, so that it can be compared
// with signed values: 206.57 becomes -153.43, and -180 becomes 180.
float Angle(engine::Transform* t) {
    float z = t->localEulerAngles().z;
    while (z > 180)
        z -= 360;
    while (z <= -180)
        z += 360;
    return z;
}

}  // namespace

// Letter i starts at 0.035 x i seconds and takes 0.32 s. For ten letters the last one settles at
// 0.635 s, the hold ends at 5.635 s and the label is hidden at 5.885 s.
TEST(GameplayMessage, LettersPopInOneAfterAnotherHoldFiveSecondsAndFadeOut) {
    GameHooks hooks;
    TestWorld world;
    auto c = QuietMatch(world);
    auto* label = Comp<engine::RichText>(GameplayNames::kMessageText);
    ASSERT_FALSE(label->gameObject()->activeSelf()) << "hidden when bound";
    c->ShowGameplayMessage("ABCDEFGHIJ");
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->GetParsedText(), "ABCDEFGHIJ");
    EXPECT_EQ(label->alpha(), 1.0f);
    // Taken while the letter is still tiny, which is good enough as a reference because its centre
    // should not depend on its scale.
    const Vector3 restCentre = CharacterCentre(label, 0);
    // Not exactly zero, since the first frame is already counted: 1/60 of 0.32 s on the OutBack
    // curve gives about 0.23.
    EXPECT_LT(CharacterScale(label, 0), 0.3f) << "every letter starts from nothing";
    EXPECT_EQ(CharacterScale(label, 9), 0.0f);

    // 0.2 s in: the first letter overshoots, the last has not begun (it starts at 0.315 s).
    world.Advance(0.2f - kFrame);
    // The call's own first step and this advance add up to 0.2 s, which is 0.625 of the letter's
    // time; OutBack is at about 1.097 there.
    EXPECT_NEAR(CharacterScale(label, 0), engine::Easing::Evaluate(engine::Ease::OutBack, 0.2f / 0.32f),
                1e-3f);
    EXPECT_GT(CharacterScale(label, 0), 1.05f);
    EXPECT_EQ(CharacterScale(label, 9), 0.0f);
    // Letter 1 has had 0.165 s and stands near 1.09, while letter 5 has had only 0.025 s and
    // stands near 0.33.
    EXPECT_GT(CharacterScale(label, 1), CharacterScale(label, 5));
    EXPECT_NEAR((CharacterCentre(label, 0) - restCentre).magnitude(), 0.0f, 1e-3f) << "about its own centre";

    // Settled within 0.035 x 9 + 0.32 s, and not before; then five seconds of hold and a quarter
    // second of fade.
    world.Advance(0.635f - 0.2f - 2 * kFrame);
    EXPECT_GT(std::fabs(CharacterScale(label, 9) - 1.0f), 1e-4f) << "the last letter is still settling";
    // The time was two frames short of 0.635 s, so three frames bring it one frame past the end of
    // the pop-in.
    world.Advance(3 * kFrame);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(CharacterScale(label, i), 1.0f, 1e-4f) << i;
    // From one frame after the pop-in this leads to one frame before the hold ends, the last
    // moment at which full alpha is certain.
    world.Advance(5 - 2 * kFrame);
    EXPECT_EQ(label->alpha(), 1.0f);
    world.Advance(0.125f + 2 * kFrame);
    // The fade is a little over half done here. The wide bounds only ask that it is under way, not
    // that it follows a particular curve.
    EXPECT_GT(label->alpha(), 0.2f);
    EXPECT_LT(label->alpha(), 0.8f);
    // Ends three frames after the fade should be complete, when the label must be inactive and not
    // merely transparent.
    world.Advance(0.125f + 2 * kFrame);
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST(GameplayMessage, AOneLetterMessageSettlesWithinAThirdOfASecond) {
    GameHooks hooks;
    TestWorld world;
    auto c = QuietMatch(world);
    auto* label = Comp<engine::RichText>(GameplayNames::kMessageText);
    c->ShowGameplayMessage("!");
    // With a single letter there is no stagger. The first step taken by the call adds a frame, so
    // this stands one frame before 0.32 s and the next advance ends one frame after it.
    world.Advance(0.32f - 2 * kFrame);
    EXPECT_GT(std::fabs(CharacterScale(label, 0) - 1.0f), 1e-4f);
    world.Advance(2 * kFrame);
    EXPECT_NEAR(CharacterScale(label, 0), 1.0f, 1e-4f);
}

TEST(GameplayMessage, ANewMessageReplacesTheRunningOneAndABlankOneChangesNothing) {
    GameHooks hooks;
    TestWorld world;
    auto c = QuietMatch(world);
    auto* label = Comp<engine::RichText>(GameplayNames::kMessageText);
    c->ShowGameplayMessage("First");
    world.Advance(1);
    // Text made only of spaces, tabs or line breaks counts as blank just like an empty string: it
    // neither clears nor restarts the message on show.
    for (const char* blank : {"", "   ", "\t\n"}) {
        c->ShowGameplayMessage(blank);
        EXPECT_EQ(label->GetParsedText(), "First");
        EXPECT_TRUE(label->gameObject()->activeSelf());
    }
    // Five letters settle after 0.46 s, so the hold of the first message ends at 5.46 s and this
    // point, at 5.3 s, is shortly before it.
    world.Advance(4.3f);  // the first one's hold is nearly over
    c->ShowGameplayMessage("Second");
    EXPECT_EQ(label->GetParsedText(), "Second");
    EXPECT_LT(CharacterScale(label, 0), 0.3f) << "it pops in from the start";
    // The first message would have been hidden at about 5.71 s and the time is now 6.3 s, so its
    // routine must have been stopped by the second one.
    world.Advance(1);  // past where the first one would have faded and hidden the label
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->alpha(), 1.0f);
    c->HideGameplayMessage();
    EXPECT_FALSE(label->gameObject()->activeSelf());
    // Six seconds outlast everything the second message had left to run, so a routine that
    // survived the hiding would have had its chance to show the label again.
    world.Advance(6);
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST(GameplayMessage, MessagesRunOnScaledTimeAndDisablingTheDriverHidesThem) {
    GameHooks hooks;
    TestWorld world;
    auto c = QuietMatch(world);
    auto* label = Comp<engine::RichText>(GameplayNames::kMessageText);
    // At half speed the message takes twice as long in real time. Its four letters and the hold
    // come to 5.425 s, or 10.85 s here, whereas on real time it would be gone after less than 6 s.
    engine::Time::SetTimeScale(0.5f);
    c->ShowGameplayMessage("Slow");
    world.Advance(2 * (0.035f * 3 + 0.32f + 5) - 0.2f);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->alpha(), 1.0f);
    world.Advance(0.2f + 2 * 0.25f + 3 * kFrame);
    EXPECT_FALSE(label->gameObject()->activeSelf());

    engine::Time::SetTimeScale(1);
    c->ShowGameplayMessage("Gone");
    // Disabling the controller has to hide the label within the assignment itself, as no step
    // follows before the check.
    c->enabled = false;
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST(GameplayFade, TheOverlayCoversTheCanvasAndFadesOnRealTime) {
    GameHooks hooks;
    TestWorld world;
    auto c = QuietMatch(world);
    auto* fade = c->FadeImage();
    auto* rect = fade->rectTransform();
    // Anchors on opposite corners with zero offsets make the overlay follow the size of its
    // parent, whatever that is.
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(fade->transform()->parent(), c->transform());
    EXPECT_EQ(fade->color(), engine::Color(0, 0, 0, 0)) << "uncovered by the lobby's first fade";

    // A fade to black lets touches through until it is done, and moves over newer screens.
    GameObject::Create("Late Screen", c->transform());
    // With the time scale at zero, only a fade driven by unscaled time can make progress.
    engine::Time::SetTimeScale(0);
    c->StartRoutine(c->FadeTo(1));
    // The last sibling is drawn on top, so starting a fade has to move the overlay behind the
    // screen just added in the child order for it to cover that screen.
    EXPECT_EQ(fade->transform()->GetSiblingIndex(), c->transform()->childCount() - 1);
    EXPECT_NEAR(fade->color().a, kFrame / 0.45f, 1e-4f) << "the first step is taken at once";
    world.Advance(0.3f);
    // The fade is linear and includes the step taken at the start: 0.3167 of 0.45 s gives an alpha
    // of about 0.70.
    EXPECT_NEAR(fade->color().a, (0.3f + kFrame) / 0.45f, 1e-3f);
    EXPECT_FALSE(fade->raycastTarget);
    world.Advance(0.2f);
    EXPECT_EQ(fade->color().a, 1.0f);
    EXPECT_TRUE(fade->raycastTarget);

    // A fade to transparent keeps blocking until it is done.
    c->StartRoutine(c->FadeTo(0));
    // With the first step this makes 0.4167 s, so an alpha of about 0.07 remains and touches must
    // still be blocked.
    world.Advance(0.4f);
    EXPECT_GT(fade->color().a, 0.0f);
    EXPECT_TRUE(fade->raycastTarget);
    world.Advance(0.1f);
    EXPECT_EQ(fade->color().a, 0.0f);
    EXPECT_FALSE(fade->raycastTarget);
    EXPECT_EQ(fade->color().r, 0.0f);

    // Without a duration it lands at once.
    for (float duration : {0.0f, -1.0f}) {
        // Zero and negative durations both have to finish inside StartRoutine, as no time is
        // advanced before the checks; neither may end up as a divisor.
        c->fadeDuration = duration;
        c->StartRoutine(c->FadeTo(1));
        EXPECT_EQ(fade->color().a, 1.0f) << duration;
        EXPECT_TRUE(fade->raycastTarget);
        c->StartRoutine(c->FadeTo(0));
        EXPECT_EQ(fade->color().a, 0.0f);
    }
}

// Takes one hint through its whole life: a reward that comes too early, one in the match, the
// arrow's placement for several cameras, then the change of target as hiders are caught.
TEST(GameplayHint, ARewardedHintPointsAtTheNearestFreeAiHider) {
    GameHooks hooks;
    TestWorld world;
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hunter);
    // A reward after 1 s gives the waits below their meaning: 0.9 s falls short of it and 1.1 s is
    // past it.
    engine::LocalServiceScript::Current().fullscreen.rewardSeconds = 1.0;
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        g.matchDuration = 60;
        g.hunterWaitingDuration = 5;
    });
    auto* ads = Ads_Manager::instance();
    ASSERT_NE(ads, nullptr) << "the scene brings its ad manager";
    auto* arrow = engine::RectTransform::Of(Obj(GameplayNames::kHiderIndicator)->transform());
    auto* hint = Comp<engine::Button>(GameplayNames::kHintButton);
    auto& screen = engine::LocalAdScreen::Current();

    // A reward that lands in the waiting room is spent for nothing.
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HunterWaiting && ads->IsRewardedAdReady(); }, 8));
    hint->onClick.Invoke();
    world.Step();
    ASSERT_TRUE(screen.IsUp());
    world.Advance(1.1f);
    screen.CloseByPlayer();
    // Confirms that the reward really fell into the waiting room; had the match already begun, the
    // missing arrow below would prove nothing.
    EXPECT_EQ(c->CurrentState(), State::HunterWaiting);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match && ads->IsRewardedAdReady(); }, 8));
    // One step into the match gives an arrow kept back from the earlier reward the chance to
    // appear.
    world.Step();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());

    hint->onClick.Invoke();
    world.Advance(0.9f);
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "only once the ad rewards";
    world.Advance(0.2f);
    // The arrow is there before the ad is closed: it depends on the reward, not on the closing.
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    screen.CloseByPlayer();

    // The player hunter stands at the arena pose (0, 0, -12): the nearest hider is "Hider Sit",
    // aimed at the middle of its body, about (-16.5, 1, -10). The camera is placed around that
    // point, looking along +Z.
    struct Pose {
        const char* what;
        Vector3 camera;
        Vector2 position;  // anchored, in the 1100 x 560 "Indicator Limit" with a 64 x 48 arrow
        float angle;
    };
    auto* camera = Obj(GameplayNames::kMainCamera)->transform();
    // The table uses round coordinates for the target. Shifting each camera by the real aim
    // point's distance from them keeps the expected positions valid, and the assertion below fails
    // if the hider is no longer near that place.
    const Vector3 aimShift = Comp<HiderTarget>("Hider Sit")->AimPoint() - Vector3(-16.5f, 1, -10);
    ASSERT_LT(aimShift.magnitude(), 0.2f);
    // The arrow stays inside the limit by half its own size: 550 - 32 = 518 across and 280 - 24 =
    // 256 up. At the lower left the target lies 100 left and 50 down, so the height is reached
    // first and x follows the same direction, 2 x 256 = 512, instead of going to 518.
    for (const auto& p : {Pose{"straight ahead", {-16.5f, 1, -20}, {1, 0}, 0},
                          Pose{"far to the right", {-66.5f, 1, -20}, {518, 0}, 0},
                          Pose{"far above", {-16.5f, -99, -20}, {0, 256}, 90},
                          Pose{"far to the lower left", {83.5f, 51, -20}, {-512, -256}, -153.43f}}) {
        camera->SetPositionAndRotation(p.camera + aimShift, engine::Quaternion::identity());
        // The arrow is placed during a frame, so each new camera pose needs a step before it can
        // be read.
        world.Step();
        EXPECT_NEAR(arrow->anchoredPosition().x, p.position.x, 1.0f) << p.what;
        EXPECT_NEAR(arrow->anchoredPosition().y, p.position.y, 1.0f) << p.what;
        EXPECT_NEAR(Angle(arrow), p.angle, 0.5f) << p.what;
    }
    // Behind the camera, to its right: the projected point falls on the left, and is turned back.
    camera->SetPositionAndRotation(Vector3(-18.5f, 1, -4) + aimShift, engine::Quaternion::identity());
    world.Step();
    // The target is 6 behind the camera and 2 to its right. Projection mirrors a point behind the
    // camera, so without turning it back the arrow would point left.
    EXPECT_GT(arrow->anchoredPosition().x, 100.0f);
    EXPECT_NEAR(Angle(arrow), 0.0f, 0.5f);

    // Once caught, the arrow moves on to the next nearest; with nobody left it goes away.
    camera->SetPositionAndRotation(Vector3(2, 1, -19), engine::Quaternion::identity());
    Comp<HiderTarget>("Hider Sit")->Catch();
    world.Step();
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    // Seen from the hunter's place this hider is about 21 away, against about 17 for the one just
    // caught. From the camera it lies 4 to the right and 27 ahead, hence the positive x.
    EXPECT_GT(arrow->anchoredPosition().x, 50.0f) << "now at Hider Hands, (6, 1, 8), right of the view";
    Comp<HiderTarget>("Hider Hands")->Catch();
    Comp<HiderTarget>("Hider Stand")->Catch();
    world.Step();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil(
        world, [&] { return ads->IsRewardedAdReady(); }, 5));
    // An ad is ready again, so if no arrow appears, the reason is the finished match and not the
    // lack of an ad.
    hint->onClick.Invoke();
    world.Advance(1.1f);
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "no reward after the end";
}

TEST(GameplayHint, ClosingTheAdBeforeItRewardsGivesNoArrow) {
    GameHooks hooks;
    TestWorld world;
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hunter);
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        g.matchDuration = 60;
    });
    auto* ads = Ads_Manager::instance();
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match && ads->IsRewardedAdReady(); }, 10));
    Comp<engine::Button>(GameplayNames::kHintButton)->onClick.Invoke();
    // The reward time is not shortened in this test, so after four seconds the ad is still short
    // of its reward.
    world.Advance(4.0f);
    // Closes the ad through a click on its button by name, the way a player would, rather than by
    // calling the screen directly.
    engine::EventSystem::ClickObject(engine::LocalAdScreen::kCloseButtonName);
    // Leaves time for a reward that was still pending despite the closing to come through.
    world.Advance(2.0f);
    EXPECT_FALSE(engine::LocalAdScreen::Current().IsUp());
    EXPECT_FALSE(Obj(GameplayNames::kHiderIndicator)->activeSelf());
}

TEST(GameplayHint, WithoutAnAdManagerOrAfterTheMatchIsGoneTheHintDoesNothing) {
    GameHooks hooks;
    TestWorld world;
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hunter);
    engine::LocalServiceScript::Current().fullscreen.rewardSeconds = 1.0;
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        g.matchDuration = 60;
    });
    engine::Destroy(Ads_Manager::instance()->gameObject());
    // Destroying takes effect at the end of a frame, so instance() can be expected to be null only
    // after a step.
    world.Step();
    ASSERT_EQ(Ads_Manager::instance(), nullptr);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 6));
    auto* arrow = Obj(GameplayNames::kHiderIndicator);
    // The button is still wired up without a manager, so its handler has to cope with a null
    // instance.
    Comp<engine::Button>(GameplayNames::kHintButton)->onClick.Invoke();
    world.Advance(2);
    EXPECT_FALSE(arrow->activeSelf());

    // The reward arrives after the scene has been left: nothing happens.
    content::MakeAdsManager();
    auto* ads = Ads_Manager::instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(StepUntil(
        world, [&] { return ads->IsRewardedAdReady(); }, 6));
    Comp<engine::Button>(GameplayNames::kHintButton)->onClick.Invoke();
    // Leaves the match right after the click, before the 1 s reward is due, so the waiting reward
    // action outlives the controller it was meant for.
    world.LoadScene("Empty", [](engine::Scene&) {});
    EXPECT_EQ(Controller(), nullptr);
    world.Advance(1.5f);
    // The ad manager must survive the change of scene, otherwise the reward would never arrive and
    // the last check would show nothing.
    EXPECT_EQ(Ads_Manager::instance(), ads);
    EXPECT_FALSE(Ads_Manager::HasRewardAction()) << "the reward ran, for nobody";
}
