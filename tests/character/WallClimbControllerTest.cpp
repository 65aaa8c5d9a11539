/*
 * Checks wall climbing from finding a wall to letting go of it, with the climber, its walking
 * controller and two on-screen buttons in one simulated scene. FindWall is first tested by itself
 * against blocks of varying name, tilt and direction. Most later tests attach with BeginUp, step
 * the world and watch height, speed and button state. While attached, the climber keeps the
 * walking controller in its external traversal, so that controller neither moves the body nor
 * applies gravity; jumping off hands the body back with a velocity. The climber looks for its
 * buttons when it wakes, so the scene must contain them by then.
 */
#include "game/character/WallClimbController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/kit/UiKit.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/character/ThirdPersonController.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::VirtualInput;
using namespace character_fixtures;

namespace {

// up and down stay null until BuildClimber fills them in; tests that call ClimbScene directly only
// use the wall search and never touch the buttons.
struct Climber {
    WallClimbController* climb;
    ThirdPersonController* locomotion;
    engine::CharacterController* mover;
    engine::Button* up;
    engine::Button* down;
};

// The two hold buttons on a 1280 x 720 canvas: Up centred at (440, 360), Down at (840, 360).
void ClimbButtons(bool up = true, bool down = true) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = content::MakeCanvas("Match Canvas")->transform();
    const engine::Color grey(0.5f, 0.5f, 0.5f, 1);
    // The two names differ in letter case, so a lookup tied to one style would miss one of them.
    if (up) content::MakeButton("Go Up button", canvas, {0.5f, 0.5f}, {-200, 0}, {100, 100}, "", grey);
    if (down) content::MakeButton("GO DOWN BUTTON", canvas, {0.5f, 0.5f}, {200, 0}, {100, 100}, "", grey);
}

// A climber standing on a floor at the origin, facing +z, with `walls` built in front of it.
template <class Walls>
Climber ClimbScene(Walls walls) {
    Floor();
    ClimbButtons();
    walls();
    auto* go = GameObject::Create("Climber");
    go->transform()->SetPosition(Vector3(0, 0.1f, 0));
    // No ThirdPersonController is added by hand; GetComponent below relies on one coming with the
    // climber.
    auto* climb = go->AddComponent<WallClimbController>();
    auto* mover = Capsule(go, Vector3(0, 0.1f, 0));
    return {climb, go->GetComponent<ThirdPersonController>(), mover, nullptr, nullptr};
}

// Builds the scene; the buttons are the ones the climber found by name when it woke.
template <class Walls>
Climber BuildClimber(TestWorld& world, Walls walls) {
    Climber c = world.Build([&] { return ClimbScene(walls); });
    // Kept as plain pointers of their own, so a test can still reach the buttons after the climber
    // is destroyed.
    c.up = c.climb->goUpButton.get();
    c.down = c.climb->goDownButton.get();
    return c;
}

// A wall 4 m wide and `height` high whose face is 0.75 m in front of the origin.
void FrontWall(float height = 4.0f) {
    Block("Wall", Vector3(0, height / 2, 1.0f), Vector3(4, height, 0.5f));
}

Climber Standing(TestWorld& world, float wallHeight = 4.0f) {
    auto c = BuildClimber(world, [&] { FrontWall(wallHeight); });
    world.Step(20);
    EXPECT_TRUE(c.locomotion->IsGrounded());
    return c;
}

float Height(const Climber& c) {
    return c.climb->transform()->position().y;
}

bool Shown(const engine::Button* b) {
    return b->gameObject()->activeSelf();
}

// Steps until `done` or `seconds` have passed; true when `done`.
template <class Done>
bool StepUntil(TestWorld& world, Done done, float seconds) {
    // The condition is tested before each step and once more after the last, so 4 s means at most
    // 240 steps and the world stops on the first frame where it holds.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        if (done()) return true;
        world.Step();
    }
    return done();
}

}  // namespace

TEST(WallClimbController, AWallIsMarkedByItsNameOrOneOfItsFiveNearestAncestors) {
    struct Case {
        const char* marked;  // the name carrying the word, `level` objects up from the collider
        int level;
        bool climbable;
    };
    for (auto c : {Case{"Brick Wall", 0, true}, Case{"outer wall", 1, true}, Case{"WALLS", 5, true},
                   Case{"Wall", 6, false}}) {
        TestWorld world;
        auto climber = world.Build([&] {
            return ClimbScene([&] {
                engine::Transform* parent = nullptr;
                // Built from the far end: level 6 is the root and level 1, created last, is the
                // collider's parent. With level 5 the chain is Part, WALLS, four more Parts, then
                // Face, and the word is still found; on the sixth ancestor it is not.
                for (int level = 6; level >= 1; --level)
                    parent = GameObject::Create(level == c.level ? c.marked : "Part", parent)->transform();
                Block(c.level == 0 ? c.marked : "Face", Vector3(0, 2, 1), Vector3(4, 4, 0.5f),
                      c.level == 6 ? parent : (c.level == 0 ? nullptr : parent));
            });
        });
        WallClimbController::WallContact contact;
        EXPECT_EQ(climber.climb->FindWall(1.0f, contact), c.climbable) << c.marked << " " << c.level;
        if (c.climbable) {
            EXPECT_NEAR(contact.Distance, 0.75f, 1e-3f);
            EXPECT_LT(Vector3::Distance(contact.Normal, Vector3(0, 0, -1)), 1e-4f);
        }
    }
}

TEST(WallClimbController, ASurfaceSteeperThanTheNormalLimitIsRefused) {
    struct Case {
        float normalY;
        bool climbable;
    };
    // The limit applies to both signs of the normal's y. 0.2999 is a tilt of about 17.5 degrees
    // and passes; 0.31, about 18.1 degrees, does not.
    for (auto c : {Case{0.0f, true}, Case{0.2999f, true}, Case{-0.2999f, true}, Case{0.31f, false},
                   Case{-0.31f, false}}) {
        TestWorld world;
        auto climber = world.Build([&] {
            return ClimbScene([&] {
                auto* wall = Block("Wall", Vector3(0, 1, 1.2f), Vector3(4, 6, 0.5f));
                // Tilts the face toward the climber: its normal (0, 0, -1) turns to (0, y, -cos).
                wall->transform()->SetRotation(Quaternion::Euler(std::asin(-c.normalY) * 57.2957795f, 0, 0));
            });
        });
        WallClimbController::WallContact contact;
        EXPECT_EQ(climber.climb->FindWall(1.0f, contact), c.climbable) << c.normalY;
    }
}

TEST(WallClimbController, TheRadialSearchCastsAtLeastEightRaysFromStraightAhead) {
    struct Case {
        int probes, cast;
        float postAngle;  // where a thin post stands, degrees right of ahead
        bool found;
    };
    // Rays are spread evenly over the full circle, so 8 are 45 degrees apart, 16 are 22.5 and 32
    // are 11.25. A post at half the spacing falls between two rays: at 0.8 m, 11.25 degrees is
    // about 0.16 m, while the post is only 0.05 m wide. Asking for 4 still casts 8.
    for (auto c : {Case{4, 8, 0, true}, Case{4, 8, 45, true}, Case{4, 8, 22.5f, false},
                   Case{16, 16, 22.5f, true}, Case{16, 16, 11.25f, false}, Case{32, 32, 11.25f, true}}) {
        TestWorld world;
        auto climber = world.Build([&] {
            return ClimbScene([&] {
                const Vector3 at = Quaternion::AngleAxis(c.postAngle, Vector3::up()) * Vector3(0, 1, 0.8f);
                auto* post = Block("Wall Post", at, Vector3(0.05f, 2, 0.05f));
                post->transform()->SetRotation(Quaternion::AngleAxis(c.postAngle, Vector3::up()));
            });
        });
        climber.climb->radialProbeCount = c.probes;
        WallClimbController::WallContact contact;
        EXPECT_EQ(climber.climb->FindWall(1.0f, contact), c.found) << c.probes << " at " << c.postAngle;
        EXPECT_EQ(climber.climb->LastProbeCount(), c.cast);
    }
}

TEST(WallClimbController, OfTwoWallsAtTheSameDistanceTheEarlierRayWins) {
    TestWorld world;
    auto climber = world.Build([] {
        return ClimbScene([] {
            // Both faces are 0.75 m from the origin, so distance cannot decide and the order of
            // the rays does.
            Block("Wall Ahead", Vector3(0, 1, 1.0f), Vector3(0.6f, 2, 0.5f));
            Block("Wall Right", Vector3(1.0f, 1, 0), Vector3(0.5f, 2, 0.6f));
        });
    });
    WallClimbController::WallContact contact;
    ASSERT_TRUE(climber.climb->FindWall(1.0f, contact));
    EXPECT_LT(Vector3::Distance(contact.Normal, Vector3(0, 0, -1)), 1e-4f);
    // Turning the climber makes the right wall the first ray's target, which shows that the order
    // follows its facing and not the world's axes or the order of building.
    climber.climb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(climber.climb->FindWall(1.0f, contact));
    EXPECT_LT(Vector3::Distance(contact.Normal, Vector3(-1, 0, 0)), 1e-4f) << "ahead is now the right wall";
}

TEST(WallClimbController, WithoutBothButtonsItLogsOneErrorAndNeverClimbs) {
    for (int missing = 0; missing < 2; ++missing) {
        TestWorld world;
        auto* climb = world.Build([&] {
            Floor();
            FrontWall();
            ClimbButtons(missing != 0, missing == 0);
            return GameObject::Create("Climber")->AddComponent<WallClimbController>();
        });
        EXPECT_EQ(
            world.Log().Errors(),
            std::vector<std::string>{
                "Wall climbing requires the existing Go Up button and Go Down button from MainCanvas."});
        EXPECT_FALSE(climb->enabled);
        // Called directly on the switched-off component: disabling stops updates but not method
        // calls, so BeginUp has to refuse by itself.
        climb->BeginUp();
        world.Step(10);
        EXPECT_FALSE(climb->IsAttachedToWall());
    }
}

TEST(WallClimbController, ScansOnRealTimeShowTheButtonsNearAWallAndUpClimbsAt1Point35) {
    TraceRecorder trace;
    TestWorld world;
    auto c = Standing(world);
    EXPECT_TRUE(Shown(c.up));
    EXPECT_TRUE(c.up->interactable());
    EXPECT_FALSE(c.down->interactable()) << "not down from the ground";
    c.climb->BeginDown();
    EXPECT_FALSE(c.climb->IsAttachedToWall()) << "Down is ignored on the ground";

    c.climb->BeginUp();
    ASSERT_TRUE(c.climb->IsAttachedToWall());
    EXPECT_TRUE(c.locomotion->IsExternalTraversal());
    // The first second lets the climb reach full speed, so the next half second is measured at a
    // steady 1.35 m/s: 0.675 m.
    world.Advance(1.0f);
    EXPECT_NEAR(c.climb->VerticalSpeed(), 1.35f, 1e-4f);
    const float y = Height(c);
    world.Advance(0.5f);
    EXPECT_NEAR(Height(c) - y, 0.675f, 0.02f);
    EXPECT_NEAR(c.climb->transform()->position().z, 0.75f - 0.36f, 0.01f) << "held at the stand-off distance";
    EXPECT_TRUE(c.down->interactable());
    auto climbs = trace.Events("climb");
    ASSERT_EQ(climbs.size(), 1u);
    EXPECT_EQ(climbs[0]["obj"], "Climber");
    EXPECT_EQ(climbs[0]["attached"], true);
}

TEST(WallClimbController, PastTheTopItHangsWithUpOffThenDownClimbsBackAndJumpPushesOff) {
    TraceRecorder trace;
    TestWorld world;
    auto c = Standing(world, 2.5f);
    c.climb->BeginUp();
    world.Advance(3.0f);
    EXPECT_TRUE(c.climb->IsAttachedToWall());
    EXPECT_FLOAT_EQ(c.climb->VerticalSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(c.climb->HeldDirection(), 0.0f);
    const float top = Height(c);
    // The middle of the 1.8 m body is 0.9 m above its feet, so the climb ends with the feet a
    // little above 1.6 m on this 2.5 m wall.
    EXPECT_GT(top + 0.9f, 2.5f) << "stopped where its middle passed the top";
    world.Advance(1.0f);
    EXPECT_NEAR(Height(c), top, 1e-3f) << "hanging";
    EXPECT_FALSE(c.up->interactable());
    EXPECT_TRUE(c.down->interactable());

    c.climb->BeginDown();
    world.Advance(0.5f);
    EXPECT_LT(Height(c), top - 0.2f);
    c.climb->StopVerticalMovement();

    Tap(engine::KeyCode::Space);
    world.Step();
    EXPECT_FALSE(c.climb->IsAttachedToWall());
    EXPECT_FALSE(c.locomotion->IsExternalTraversal());
    EXPECT_NEAR(c.locomotion->impact.z, -3.5f, 0.1f) << "away from the wall";
    EXPECT_GT(c.locomotion->VerticalSpeed(), 3.0f);
    EXPECT_FALSE(Shown(c.up));
    // Neither presses nor scans attach again for 0.35 s of scaled time.
    c.locomotion->transform()->SetPosition(Vector3(0, 1, 0.3f));
    // At z = 0.3 the climber is 0.45 m from the face, nearer than the 0.75 m from which it
    // attached at the start, so distance is not what refuses the press.
    world.Step();
    c.climb->BeginUp();
    EXPECT_FALSE(c.climb->IsAttachedToWall());
    world.Advance(0.2f);
    EXPECT_FALSE(Shown(c.up));
    world.Advance(0.3f);
    // About 0.5 s have passed since the jump, more than the 0.35 s delay. The body has been
    // drifting and falling meanwhile, so it is put back at the wall before the press.
    c.locomotion->transform()->SetPosition(Vector3(0, 1, 0.3f));
    c.climb->BeginUp();
    EXPECT_TRUE(c.climb->IsAttachedToWall());
    EXPECT_EQ(trace.Events("climb").size(), 3u);
}

TEST(WallClimbController, ACeilingStopsTheClimbAndDownToTheFloorDropsItOff) {
    TestWorld world;
    auto c = BuildClimber(world, [] {
        FrontWall();
        // The underside is at 3.25 - 0.25 = 3.0, so a 1.8 m body stops with its feet near 1.2, far
        // below the top of the 4 m wall.
        Block("Ceiling", Vector3(0, 3.25f, 0), Vector3(4, 0.5f, 3));
    });
    world.Step(20);
    c.climb->BeginUp();
    world.Advance(2.0f);
    EXPECT_TRUE(c.climb->IsAttachedToWall());
    EXPECT_FLOAT_EQ(c.climb->VerticalSpeed(), 0.0f) << "the head met the ceiling";
    EXPECT_NEAR(Height(c) + 1.8f, 3.0f, 0.1f);

    c.climb->BeginDown();
    // Stops on the very frame of release, because the fall speed is read right after: 1 m/s plus
    // at most one frame of gravity, 0.16, fits the window of 1.0 to 1.2, and a few frames more
    // would leave it.
    ASSERT_TRUE(StepUntil(
        world, [&] { return !c.climb->IsAttachedToWall(); }, 4.0f));
    EXPECT_LT(c.locomotion->VerticalSpeed(), -1.0f + 1e-3f) << "dropped with 1 m/s downward";
    EXPECT_GT(c.locomotion->VerticalSpeed(), -1.0f - 0.2f);
    EXPECT_FALSE(Shown(c.down));
}

TEST(WallClimbController, TheStickMovesSidewaysPastTheDeadZoneAndNeverBeyondTheWallsEdge) {
    struct Case {
        float stick, speed;
    };
    // Unlike walking, the sideways speed scales with the stick: 0.5 * 1.35 = 0.675, with the sign
    // giving the side. 0.1 lies in the dead zone.
    for (auto k : {Case{0.1f, 0.0f}, Case{0.5f, 0.675f}, Case{-1.0f, -1.35f}}) {
        TestWorld world;
        auto c = Standing(world);
        c.climb->BeginUp();
        world.Advance(1.0f);
        c.climb->StopVerticalMovement();
        VirtualInput::HoldStick(Vector2(k.stick, 0));
        world.Advance(0.5f);
        EXPECT_NEAR(c.climb->LateralSpeed(), k.speed, 1e-3f) << k.stick;
        VirtualInput::ReleaseStick();
    }
    TestWorld world;
    auto c = Standing(world);
    c.climb->BeginUp();
    world.Advance(1.0f);
    c.climb->StopVerticalMovement();
    VirtualInput::HoldStick(Vector2(1, 0));
    world.Advance(4.0f);
    VirtualInput::ReleaseStick();
    EXPECT_TRUE(c.climb->IsAttachedToWall());
    EXPECT_FLOAT_EQ(c.climb->LateralSpeed(), 0.0f);
    const float x = c.climb->transform()->position().x;
    // The wall ends at x = 2 and 4 s at full speed would carry the climber 5.4 m, so staying under
    // 2.03 means the edge stopped it while it kept its hold.
    EXPECT_GT(x, 1.9f);
    EXPECT_LE(x, 2.0f + 0.03f) << "the follow ray from its middle still meets the wall";
}

TEST(WallClimbController, PaintModeFreezesItOnTheWallHidesTheButtonsAndIgnoresPresses) {
    PaintingFlags flags;
    TestWorld world;
    auto c = Standing(world);
    c.climb->BeginUp();
    world.Advance(0.5f);
    const float y = Height(c);
    SelfPaintingController::PointerModeActive = true;
    c.climb->BeginUp();
    world.Advance(1.0f);
    EXPECT_TRUE(c.climb->IsAttachedToWall());
    EXPECT_FLOAT_EQ(c.climb->VerticalSpeed(), 0.0f);
    // The tolerance admits one more frame of climbing after the flag is set, 1.35 / 60 = 0.0225 m.
    EXPECT_NEAR(Height(c), y + 1.0f / 60.0f * 0.0f, 0.03f);
    EXPECT_FALSE(Shown(c.up));
    EXPECT_FALSE(Shown(c.down));
    SelfPaintingController::PointerModeActive = false;
    world.Step();
    EXPECT_TRUE(Shown(c.up));
    c.climb->BeginUp();
    world.Advance(0.5f);
    EXPECT_GT(Height(c), y + 0.2f) << "climbs again once the flag clears";
}

TEST(WallClimbController, SwitchedOffOnTheWallItDropsAndFallsOnceLocomotionRuns) {
    TestWorld world;
    auto c = Standing(world);
    c.climb->BeginUp();
    world.Advance(1.0f);
    const float y = Height(c);
    // The match's pause switches both off.
    c.climb->enabled = false;
    // With walking off as well nothing applies gravity, so the released body stays where it is
    // until locomotion is switched on again.
    c.locomotion->enabled = false;
    EXPECT_FALSE(c.climb->IsAttachedToWall());
    EXPECT_FALSE(Shown(c.up));
    world.Advance(0.5f);
    EXPECT_NEAR(Height(c), y, 1e-4f) << "nothing moves it while paused";
    EXPECT_FALSE(Shown(c.up)) << "no scans while off";
    c.climb->BeginUp();
    EXPECT_FALSE(c.climb->IsAttachedToWall()) << "a press on a switched-off component does nothing";
    c.locomotion->enabled = true;
    c.climb->enabled = true;
    world.Advance(1.0f);
    EXPECT_TRUE(c.locomotion->IsGrounded());
    EXPECT_LT(Height(c), 0.2f);
}

TEST(WallClimbController, ButtonsThatOutliveItNoLongerReachIt) {
    TestWorld world;
    auto c = Standing(world);
    engine::Destroy(c.climb);
    // From here c.climb must not be used; the step gives the destruction a frame to take effect
    // before the buttons are pressed.
    world.Step();
    // Shown again by hand, since a hidden button would take no press and the test would pass
    // without proving anything.
    c.up->gameObject()->SetActive(true);
    c.down->gameObject()->SetActive(true);
    world.Step();
    // Press and release both buttons with the pointer, as a finger would.
    for (Vector2 at : {Vector2(440, 360), Vector2(840, 360)}) {
        engine::Input::FeedMousePosition(at);
        engine::Input::FeedMouseButton(0, true);
        world.Step();
        engine::Input::FeedMouseButton(0, false);
        world.Step();
    }
    EXPECT_TRUE(world.Log().Errors().empty());
}
