// The spectate view on a small baked floor: the AI hunter hunting, the player's hider and its
// gameplay camera, and the match canvas's Spectate button and overlay.
#include "game/ai/HunterSpectateController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/kit/UiKit.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/flow/GameplayNames.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using View = HunterSpectateController::ViewState;

namespace {

// One text serves for a missing button, gameplay camera or hunter. The tests compare the whole log
// with these strings, so a change of wording in the controller has to be made here too.
const std::string kRequires =
    "Hunter spectating requires the existing Spectate Button, Third Person Camera, and HunterBrain.";
const std::string kNoCamera = "Hunter spectating could not find the gameplay Camera.";
// Logged as a warning, not an error: without the overlay the view stays enabled and works on.
const std::string kNoOverlay =
    "Hunter spectating could not find 'Overlay Image' under MainCanvas. Save that existing UI object with "
    "this "
    "exact name to enable the overlay.";
const std::string kNoTarget = "The Third Person Camera is missing its player target or pivot.";

// The defaults give a complete scene; a test switches off only the part whose absence it is about.
struct Options {
    bool button = true;
    const char* buttonName = GameplayNames::kSpectateButton;
    bool overlay = true;
    bool gameplayCamera = true;
    bool sceneCamera = true;
    bool hunter = true;
    bool cameraTarget = true;
    bool firstPerson = false;
    bool setReferences = false;  // as the GamePlay builder does
};

// What MakeView built, for the tests to reach. A part left out by the options stays null, so
// button, overlay, camera and hunter may be used only where the options include them.
struct View3 {
    HunterSpectateController* view = nullptr;
    hunter_test::Hunter hunter;
    ThirdPersonCamera* camera = nullptr;
    GameObject* player = nullptr;
    GameObject* pivot = nullptr;
    engine::Button* button = nullptr;
    GameObject* overlay = nullptr;
};

// Meant to run inside world.Build. The view wakes after the build function has returned, so a test
// can still alter the returned parts, for instance switch the hunter off, before the view looks
// for them.
View3 MakeView(const Options& o = {}) {
    View3 v;
    hunter_test::FlatFloor();
    if (o.hunter) v.hunter = hunter_test::MakeHunter(Vector3(0, 0, 2), true);
    v.player = GameObject::Create("Player Hider");
    v.player->transform()->SetPosition(Vector3(-4, 0, -4));
    v.pivot = GameObject::Create("Player Hider Camera Pivot");
    v.pivot->transform()->SetPosition(Vector3(-4, 1.5f, -4));
    if (o.gameplayCamera) {
        auto* cam = GameObject::Create(GameplayNames::kMainCamera);
        // The scene camera and the gameplay camera script are separate components: leaving out
        // only this one gives the kNoCamera error, leaving out the whole object gives kRequires.
        if (o.sceneCamera) cam->AddComponent<engine::Camera>();
        v.camera = cam->AddComponent<ThirdPersonCamera>();
        v.camera->collisionMask = engine::LayerMask(~0);
        // Without these the view still wakes normally; it is the press of the button that fails,
        // with kNoTarget.
        if (o.cameraTarget) {
            v.camera->target = v.player->transform();
            v.camera->pivot = v.pivot->transform();
        }
    }
    auto* canvas = content::MakeCanvas("Match Canvas", 0);
    if (o.button)
        v.button = content::MakeButton(o.buttonName, canvas->transform(), {0.5f, 0}, {0, 40}, {200, 60},
                                       "Spectate", engine::Color::white());
    if (o.overlay) {
        v.overlay = content::Stretched(GameplayNames::kOverlayImage, canvas->transform())->gameObject();
        content::AddImage(v.overlay, engine::Color(0, 0, 0, 0.4f));  // catching rays, until the view stops it
    }
    v.view = canvas->gameObject()->AddComponent<HunterSpectateController>();
    // Without this the view has to search the scene for the hunter and the camera, and that search
    // does not find a hunter that is switched off.
    if (o.setReferences) {
        v.view->hunterBrain = v.hunter.brain;
        v.view->gameplayCamera = v.camera;
    }
    return v;
}

// Inactive children are included, because the label is also checked while the button is hidden.
// The view must have a button.
std::string Label(const View3& v) {
    return v.button->GetComponentInChildren<engine::Text>(true)->text();
}

Vector3 CameraPosition(const View3& v) {
    return v.camera->transform()->position();
}

// Where the view wants the camera behind the hunter, with nothing in the way.
Vector3 BehindTheHunter(const View3& v) {
    // The focus is 1.35 m above the hunter's feet; the camera sits 4.5 m behind and 1.15 m above
    // that. A hunter at the origin facing +z gives (0, 2.5, -4.5). It reads the transform at the
    // time of the call, so a goal taken before the hunter moves is out of date afterwards.
    const engine::Transform* h = v.hunter.go->transform();
    return h->position() + Vector3::up() * 1.35f - h->forward() * 4.5f + Vector3::up() * 1.15f;
}

// The tolerance holds for each axis on its own, so a failure shows which one is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Includes only the changes traced while the recorder exists, which is why tests create it before
// they press the button.
std::vector<std::string> States(const TraceRecorder& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.Events("spectate"))
        out.push_back(e["state"]);
    return out;
}

// Built, stepped until the hunter hunts, and the game's clock stopped so that only real time runs.
View3 Hunting(TestWorld& world, const Options& o = {}) {
    View3 v = world.Build([&] { return MakeView(o); });
    for (int i = 0; i < 30 && !v.view->HunterIsHunting(); ++i)
        world.Step();
    EXPECT_TRUE(v.view->HunterIsHunting());
    // One more frame lets the view react to the start of the hunt and show its button.
    world.Step();
    // With the game's clock at zero the hunter stands still, so the goal of a flight stays fixed
    // while the view, which runs on real time, goes on moving.
    engine::Time::SetTimeScale(0.0f);
    return v;
}

}  // namespace

TEST(HunterSpectate, CreationFindsItsPartsOrLogsWhatIsMissing) {
    struct Case {
        const char* what;
        Options options;
        std::vector<std::string> errors, warnings;
        bool enabled;
    };
    std::vector<Case> cases = {
        {"everything", {}, {}, {}, true},
        {"the button's other spelling",
         [] {
             Options o;
             o.buttonName = "spectate button";
             return o;
         }(),
         {},
         {},
         true},
        {"no button",
         [] {
             Options o;
             o.button = false;
             return o;
         }(),
         {kRequires},
         {},
         false},
        {"no gameplay camera",
         [] {
             Options o;
             o.gameplayCamera = false;
             return o;
         }(),
         {kRequires},
         {},
         false},
        {"no hunter",
         [] {
             Options o;
             o.hunter = false;
             return o;
         }(),
         {kRequires},
         {},
         false},
        {"no camera on the gameplay camera",
         [] {
             Options o;
             o.sceneCamera = false;
             return o;
         }(),
         {kNoCamera},
         {},
         false},
        {"no overlay",
         [] {
             Options o;
             o.overlay = false;
             return o;
         }(),
         {},
         {kNoOverlay},
         true},
    };
    for (const Case& c : cases) {
        TestWorld world;
        View3 v = world.Build([&] {
            View3 made = MakeView(c.options);
            // The hunt is held back so that the checks below see the button as creation leaves it,
            // hidden. The case with no hunter has no brain to hold back.
            if (made.hunter.brain) made.hunter.brain->startHunting = false;
            return made;
        });
        EXPECT_EQ(v.view->enabled, c.enabled) << c.what;
        EXPECT_EQ(world.Log().Errors(), c.errors) << c.what;
        EXPECT_EQ(world.Log().Warnings(), c.warnings) << c.what;
        // A disabled view has nothing more to check, and in some of these cases the button itself
        // is null.
        if (!c.enabled) continue;
        EXPECT_EQ(v.view->spectateButton.get(), v.button) << c.what;
        EXPECT_FALSE(v.button->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(Label(v), "Spectate") << c.what;
        if (v.overlay) {
            EXPECT_FALSE(v.overlay->activeSelf()) << c.what;
            // The overlay was built catching rays. It covers the whole canvas, so it would take
            // the clicks meant for the button if the view left it that way.
            EXPECT_FALSE(v.overlay->GetComponent<engine::Image>()->raycastTarget) << c.what;
        }
    }
}

TEST(HunterSpectate, AHunterSwitchedOffBeforeTheViewWakesIsFoundOnlyWhenTheSceneSetsIt) {
    for (bool set : {false, true}) {
        TestWorld world;
        Options o;
        o.setReferences = set;
        View3 v = world.Build([&] {
            View3 made = MakeView(o);
            // Done after MakeView but before the view wakes. The search then finds no hunter and
            // logs kRequires, while a reference set beforehand still leads to it.
            made.hunter.go->SetActive(false);  // as the match does while it wakes
            return made;
        });
        EXPECT_EQ(v.view->enabled, set);
        EXPECT_EQ(world.Log().Errors(),
                  set ? std::vector<std::string>{} : std::vector<std::string>{kRequires});
    }
}

TEST(HunterSpectate, TheButtonChangesOnlyWhenTheHuntStartsOrEnds) {
    TestWorld world;
    View3 v = world.Build([] {
        View3 made = MakeView();
        made.hunter.brain->startHunting = false;
        return made;
    });
    world.Step(5);
    EXPECT_FALSE(v.button->gameObject()->activeSelf());
    v.hunter.brain->startHunting = true;
    for (int i = 0; i < 30 && !v.view->HunterIsHunting(); ++i)
        world.Step();
    world.Step();
    EXPECT_TRUE(v.button->gameObject()->activeSelf());
    // The view sets the button's visibility only at a change of the hunt. If it did so every
    // frame, it would bring the button back over the match's own screens.
    v.button->gameObject()->SetActive(false);  // the match hides it in one of its own screens
    world.Step(5);
    EXPECT_FALSE(v.button->gameObject()->activeSelf()) << "left alone while the hunt goes on";
    v.button->gameObject()->SetActive(true);
    v.hunter.brain->startHunting = false;
    world.Step();
    EXPECT_FALSE(v.button->gameObject()->activeSelf());
}

TEST(HunterSpectate, TheFlightIsASmoothstepOnRealTimeEvenWithTheGameStopped) {
    TraceRecorder trace;
    TestWorld world;
    View3 v = Hunting(world);
    const Vector3 start = CameraPosition(v);
    v.button->Press();
    // These checks come before any frame runs: the press itself changes the label, shows the
    // overlay and switches the gameplay camera off, so that it cannot move the camera during the
    // flight.
    EXPECT_TRUE(v.view->IsSpectating());
    EXPECT_EQ(Label(v), "Cancel");
    EXPECT_TRUE(v.overlay->activeSelf());
    EXPECT_FALSE(v.overlay->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_FALSE(v.camera->enabled);
    const Vector3 goal = BehindTheHunter(v);
    for (int frames : {7, 14, 21}) {  // a third, two thirds, all of the 0.7 s
        // Seven more frames on each pass, out of the 42 that 0.7 s takes at 60 frames a second.
        // After 7 frames t = 1/6 and s = 0.074; after 21, t = 0.5 and s = 0.5.
        world.Step(7);
        const float t = static_cast<float>(frames) / 42.0f;
        const float s = t * t * (3 - 2 * t);
        ExpectNear(CameraPosition(v), Vector3::LerpUnclamped(start, goal, s), 2e-3f, std::to_string(frames));
    }
    // Brings the total to 42 frames, the exact end of the flight, where the view must already be
    // following.
    world.Step(21);
    ExpectNear(CameraPosition(v), goal, 1e-3f, "arrived");
    EXPECT_EQ(v.view->State(), View::Following);
    const Vector3 forward = v.camera->transform()->forward();
    const Vector3 toFocus =
        (v.hunter.go->transform()->position() + Vector3::up() * 1.35f - CameraPosition(v)).normalized();
    ExpectNear(forward, toFocus, 1e-3f, "looking at the focus");
    EXPECT_EQ(States(trace), (std::vector<std::string>{"flying to the hunter", "following"}));
}

TEST(HunterSpectate, FollowingClosesOnTheHunterByOneMinusEToTheMinusSevenDt) {
    TestWorld world;
    View3 v = Hunting(world);
    v.button->Press();
    // 42 frames of flight and a few more, so the camera has settled behind the hunter before it is
    // moved.
    world.Step(45);
    ASSERT_EQ(v.view->State(), View::Following);
    v.hunter.go->transform()->SetPosition(v.hunter.go->transform()->position() + Vector3(1, 0, 0));
    const Vector3 before = CameraPosition(v);
    world.Step();
    // The share of the remaining distance covered in one frame of 1/60 s: 1 - e^(-0.1167) = 0.110.
    // With the hunter moved by 1 m, the camera should follow by about 11 cm.
    const float a = 1.0f - std::exp(-7.0f / 60.0f);
    ExpectNear(CameraPosition(v), Vector3::LerpUnclamped(before, BehindTheHunter(v), a), 1e-4f, "one frame");
}

TEST(HunterSpectate, AWallBehindTheHunterStopsTheCameraShortOfIt) {
    struct Case {
        float wallFace;  // the wall's face, metres behind the focus
        float expected;  // metres from the focus along the view line, worked out by hand
    };
    // The view line from the focus: 4.5 m back and 1.15 m up, |v| = 4.6446; its back part is
    // 0.96886 of its length. The 0.2 m sphere touches a face f m back after (f - 0.2) / 0.96886.
    for (Case c : {Case{2.0f, (1.8f / 0.96886f) - 0.1f}, Case{0.3f, 0.15f}}) {
        // The camera stops 0.1 m before the sphere's contact point, but never closer than 0.15 m
        // to the focus. The wall at 2 m gives 1.858 - 0.1 = 1.758 m; the one at 0.3 m would give
        // 0.103 - 0.1 = 0.003 m, so the minimum applies.
        TestWorld world;
        View3 v = Hunting(world);
        const Vector3 focus = v.hunter.go->transform()->position() + Vector3::up() * 1.35f;
        const Vector3 back = -v.hunter.go->transform()->forward();
        // The wall is 1 m thick and placed by its centre, so half a metre is added to put its near
        // face at `wallFace`.
        character_fixtures::Block("Wall", focus + back * (c.wallFace + 0.5f), Vector3(6, 6, 1))
            ->transform()
            ->SetRotation(v.hunter.go->transform()->rotation());  // square to the view line
        v.button->Press();
        world.Step(45);
        // The wall may only shorten the distance. The direction from the focus stays that of the
        // free view, so the camera is expected on the same line.
        const Vector3 line = (BehindTheHunter(v) - focus).normalized();
        ExpectNear(CameraPosition(v), focus + line * c.expected, 2e-3f, std::to_string(c.wallFace));
    }
}

TEST(HunterSpectate, CancelFromFirstPersonReturnsToTheSavedPivotAndHandsTheCameraBack) {
    // Both values are tried because the view has to restore the state it found, not simply switch
    // the gameplay camera on.
    for (bool wasEnabled : {true, false}) {
        TraceRecorder trace;
        TestWorld world;
        View3 v = Hunting(world);
        v.camera->EnterFirstPersonMode(v.player->transform(), v.pivot->transform());
        // The game's clock runs for two frames so that the gameplay camera can take up its
        // first-person place, then stops again to keep the saved pose fixed.
        engine::Time::SetTimeScale(1.0f);
        world.Step(2);
        engine::Time::SetTimeScale(0.0f);
        v.camera->enabled = wasEnabled;
        const Quaternion saved = v.pivot->transform()->rotation();
        // The pivot is remembered relative to the player, so the way back leads to the player's
        // current place even if it has moved in the meantime.
        const Vector3 offset = v.pivot->transform()->position() - v.player->transform()->position();
        v.button->Press();
        world.Step(60);
        v.button->Press();
        EXPECT_EQ(Label(v), "Spectate");
        EXPECT_FALSE(v.overlay->activeSelf());
        // One frame short of the 42 that the return takes: still flying here, idle after the next
        // frame.
        world.Step(41);
        EXPECT_EQ(v.view->State(), View::FlyingBack);
        world.Step();
        EXPECT_EQ(v.view->State(), View::Idle);
        const Vector3 pivotAt = v.player->transform()->position() + offset;
        ExpectNear(v.pivot->transform()->position(), pivotAt, 1e-4f, "pivot");
        EXPECT_LT(Quaternion::Angle(v.pivot->transform()->rotation(), saved), 0.01f);
        EXPECT_LT(Quaternion::Angle(v.camera->transform()->rotation(), saved), 0.01f);
        // In first person the camera does not sit on the pivot itself but at an offset that
        // depends on the view's rotation, so the saved rotation is used to work out where it
        // should land.
        ExpectNear(CameraPosition(v), pivotAt + v.camera->GetFirstPersonWorldOffset(saved), 1e-3f, "the eye");
        EXPECT_EQ(v.camera->enabled, wasEnabled);
        EXPECT_EQ(States(trace),
                  (std::vector<std::string>{"flying to the hunter", "following", "flying back", "idle"}));
    }
}

TEST(HunterSpectate, APressDuringEitherFlightTurnsItAroundFromWhereTheCameraIs) {
    TraceRecorder trace;
    TestWorld world;
    View3 v = Hunting(world);
    const Vector3 home = CameraPosition(v);
    v.button->Press();
    // Half of the 42 frames, so the camera is midway when the press turns it around.
    world.Step(21);
    const Vector3 midway = CameraPosition(v);
    v.button->Press();
    EXPECT_EQ(v.view->State(), View::FlyingBack);
    world.Step();
    // The new flight starts at the camera's present place with t = 1/42, where the smoothstep is
    // only about 0.0017, so the first frame hardly moves it. Starting from the hunter's end
    // instead would show up as a jump of metres.
    EXPECT_LT((CameraPosition(v) - midway).magnitude(), 0.05f) << "no jump";
    world.Step(10);
    v.button->Press();
    EXPECT_EQ(v.view->State(), View::FlyingToHunter);
    EXPECT_FALSE(v.camera->enabled) << "still taken over";
    // A flight that was turned around takes the full 0.7 s again, however short the way left is.
    world.Step(42);
    EXPECT_EQ(v.view->State(), View::Following);
    v.button->Press();
    world.Step(43);
    EXPECT_EQ(v.view->State(), View::Idle);
    EXPECT_TRUE(v.camera->enabled);
    EXPECT_EQ(States(trace),
              (std::vector<std::string>{"flying to the hunter", "flying back", "flying to the hunter",
                                        "following", "flying back", "idle"}));
    (void)home;
}

TEST(HunterSpectate, TheEndOfTheHuntActsAsCancelInTheFrameItIsSeen) {
    struct Case {
        const char* what;
        int how;  // 0 the hunt stops, 1 the hunter is switched off mid-hunt, 2 the hunter is destroyed
    };
    for (Case c :
         {Case{"the hunt stops", 0}, Case{"the hunter switched off", 1}, Case{"the hunter destroyed", 2}}) {
        TestWorld world;
        View3 v = Hunting(world);
        v.button->Press();
        world.Step(50);
        ASSERT_EQ(v.view->State(), View::Following) << c.what;
        if (c.how == 0) v.hunter.brain->startHunting = false;
        if (c.how == 1) v.hunter.go->SetActive(false);
        if (c.how == 2) {
            // The object is removed only at the end of the frame, so this case needs one frame
            // more before the view can notice. `v.hunter` must not be used after that, which also
            // rules out BehindTheHunter.
            engine::Destroy(v.hunter.go);
            world.Step();  // gone at the end of this frame
        }
        world.Step();
        EXPECT_FALSE(v.view->HunterIsHunting()) << c.what;
        EXPECT_EQ(v.view->State(), View::FlyingBack) << c.what;
        // The hunt is over, so the button goes at once, although the camera is still on its way
        // back.
        EXPECT_FALSE(v.button->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(Label(v), "Spectate") << c.what;
        EXPECT_FALSE(v.overlay->activeSelf()) << c.what;
        world.Step(42);
        EXPECT_EQ(v.view->State(), View::Idle) << c.what;
        EXPECT_TRUE(v.camera->enabled) << c.what;
    }
}

TEST(HunterSpectate, ACameraThatCannotBeTakenOverLeavesTheViewIdle) {
    TraceRecorder trace;
    TestWorld world;
    Options o;
    o.cameraTarget = false;
    View3 v = Hunting(world, o);
    const Vector3 before = CameraPosition(v);
    v.button->Press();
    // The list holds this one error and nothing else, which also shows that creation accepted a
    // gameplay camera without a target.
    EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{kNoTarget});
    EXPECT_FALSE(v.view->IsSpectating());
    EXPECT_EQ(Label(v), "Spectate");
    EXPECT_FALSE(v.overlay->activeSelf());
    world.Step(30);
    EXPECT_EQ(v.view->State(), View::Idle);
    // Compared after 30 frames: a flight that had started in spite of the error would have moved
    // the camera well away by then.
    ExpectNear(CameraPosition(v), before, 1e-6f, "no flight");
    EXPECT_TRUE(States(trace).empty());
}

TEST(HunterSpectate, CaughtWhileWatchingCancelLandsWhereTheHiderLiesAndTheCameraFollowsAgain) {
    TestWorld world;
    View3 v = world.Build([] {
        View3 made = MakeView();
        // The player's hider is a catchable humanoid, as in the match.
        made.player->SetActive(false);
        // It takes the place of the plain object from MakeView, both as the camera's target and as
        // `player`. The pivot is still the one MakeView made, at the same spot.
        auto* hider = content::MakeHumanoid("Player Hider Body", nullptr, engine::Color::white(), {});
        hider->transform()->SetPosition(Vector3(-4, 0, -4));
        hider->AddComponent<HiderTarget>();
        made.camera->target = hider->transform();
        made.player = hider;
        return made;
    });
    // The helper Hunting is not used, because it stops the game's clock, and here the caught body
    // and the gameplay camera have to go on moving.
    for (int i = 0; i < 30 && !v.view->HunterIsHunting(); ++i)
        world.Step();
    world.Step(30);  // the gameplay camera settles behind the hider
    // Measured once the camera has settled and before the catch; the same offset must hold again
    // beside the caught body.
    const Vector3 offset = v.pivot->transform()->position() - v.player->transform()->position();
    v.button->Press();
    world.Step(50);
    ASSERT_EQ(v.view->State(), View::Following);
    ASSERT_TRUE(v.player->GetComponent<HiderTarget>()->Catch(
        v.player->transform()->position() + Vector3(0, 1, 0), Vector3(1, 0, 0)));
    world.Step(20);
    v.button->Press();
    world.Step(43);
    EXPECT_EQ(v.view->State(), View::Idle);
    // A looser tolerance than in the first-person test, since the body may still be moving a
    // little in the last frames.
    ExpectNear(v.pivot->transform()->position(), v.player->transform()->position() + offset, 0.05f,
               "the pivot by the caught body");
    EXPECT_TRUE(v.camera->enabled);
    const Vector3 settled = CameraPosition(v);
    // A move of 3 m has to carry the camera along by more than 2 m within a second. A camera that
    // was enabled but still held to the old place would stay where it is.
    v.player->transform()->SetPosition(v.player->transform()->position() + Vector3(0, 0, 3));
    world.Step(60);
    EXPECT_GT((CameraPosition(v) - settled).magnitude(), 2.0f)
        << "the gameplay camera follows the body again";
}
