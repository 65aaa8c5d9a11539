/*
 * Exercises ThirdPersonCamera in its third-person, first-person and paint zoom modes: how
 * distance, yaw and pitch react to input, and where the camera ends up. CameraRig supplies a
 * camera, a character root and a pivot; most tests then enter a mode, feed input and step the
 * world, because look, Q zoom and collision are worked out in frames, while the paint slider and
 * paint orbit act at once. The painting flags, the input and the screen size are process-wide, so
 * a test that changes the flags or the size puts them back.
 */
#include "game/character/ThirdPersonCamera.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Screen.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using namespace character_fixtures;

namespace {

// The target is the character's root; the pivot is the point the camera looks at, and the camera
// itself moves and turns it.
struct Rig {
    ThirdPersonCamera* camera;
    engine::Transform* target;
    engine::Transform* pivot;
};

// A camera and a character root at the origin that faces +z, with a separate pivot. The mode is
// entered after the camera's first run (as the match does), since that run takes the camera
// object's own angles and distance.
Rig CameraRig() {
    auto* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<ThirdPersonCamera>();
    auto* body = GameObject::Create("Body");
    auto* pivot = GameObject::Create("Pivot");
    pivot->transform()->SetPosition(Vector3(0, 1.5f, 0));
    return Rig{camera, body->transform(), pivot->transform()};
}

// Holds the right mouse button and moves the mouse by `pixels` in the next frame.
void Look(TestWorld& world, engine::Vector2 pixels) {
    // The button goes down a frame before the move, so the frame that moves the mouse already has
    // it held and an old position to measure from. The move is relative to the current position,
    // so calls can follow one another. A negative y moves the mouse down, which raises the pitch.
    engine::Input::FeedMouseButton(1, true);
    world.Step();
    engine::Vector3 at = engine::Input::mousePosition();
    engine::Input::FeedMousePosition(engine::Vector2(at.x + pixels.x, at.y + pixels.y));
    world.Step();
    engine::Input::FeedMouseButton(1, false);
    world.Step();
}

}  // namespace

TEST(ThirdPersonCamera, ThePaintZoomSliderSetsTheDistanceAtOnceOnlyInPaintMode) {
    TestWorld world;
    auto rig = world.Build([] { return CameraRig(); });
    rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
    rig.camera->SetPaintZoom(0.0f);
    EXPECT_FLOAT_EQ(rig.camera->CurrentDistance(), 3.5f) << "ignored outside paint zoom mode";
    rig.camera->EnterPaintMode();
    struct Case {
        float zoom, distance;
    };
    // The slider is clamped to 0..1 and runs from far to near: distance = 5 - 3 x zoom, so 0.25
    // gives 4.25, while -1 and 2 give the ends, 5 and 2.
    for (auto c : {Case{-1, 5}, Case{0, 5}, Case{0.25f, 4.25f}, Case{0.5f, 3.5f}, Case{0.75f, 2.75f},
                   Case{1, 2}, Case{2, 2}}) {
        rig.camera->SetPaintZoom(c.zoom);
        // Read before a frame runs, so the slider may not ease towards its distance as the Q zoom
        // does.
        EXPECT_FLOAT_EQ(rig.camera->CurrentDistance(), c.distance) << c.zoom;
        world.Step();
        EXPECT_FLOAT_EQ(rig.camera->CurrentDistance(), c.distance) << "the zoom step leaves it alone";
    }
    // The slider position that matches the normal distance: (5 - 3.5) / 3 = 0.5.
    EXPECT_FLOAT_EQ(rig.camera->DefaultPaintZoom(), 0.5f);
}

TEST(ThirdPersonCamera, APaintOrbitTurnsTheSameAngleOnEveryScreenHeight) {
    struct Case {
        int height;
        float yaw;
    };
    // The turn follows the share of the screen height that was dragged: 100 px turn 18 degrees at
    // 1080, and on twice the height they are half the share and turn 9.
    for (auto c : {Case{1080, 18}, Case{2160, 9}}) {
        TestWorld world;
        engine::Screen::SetSize(c.height * 16 / 9, c.height);
        auto rig = world.Build([] { return CameraRig(); });
        rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
        rig.camera->ApplyPaintOrbitDelta(engine::Vector2(100, 0));
        EXPECT_FLOAT_EQ(rig.camera->Yaw(), 0.0f) << "only in paint zoom mode";
        rig.camera->EnterPaintMode();
        rig.camera->ApplyPaintOrbitDelta(engine::Vector2(100, 0));
        EXPECT_NEAR(rig.camera->Yaw(), c.yaw, 1e-4f) << c.height;
        // Far more than either limit needs, so the pitch must stop at 70 looking down and, on the
        // way back, at -35 looking up.
        rig.camera->ApplyPaintOrbitDelta(engine::Vector2(0, -10000));
        EXPECT_FLOAT_EQ(rig.camera->Pitch(), 70.0f);
        rig.camera->ApplyPaintOrbitDelta(engine::Vector2(0, 10000));
        EXPECT_FLOAT_EQ(rig.camera->Pitch(), -35.0f);
        // The size outlives the world, so it is put back for whatever runs next.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
}

TEST(ThirdPersonCamera, QTogglesTheCloseZoomApproachedAFifthOfTheGapPerSecondAndModeChangesClearIt) {
    // With frames of 0.02 s one step closes a tenth of the gap, so the first frame after Q goes
    // from 3.5 to 3.35.
    TestWorld world(0.02f);
    auto rig = world.Build([] { return CameraRig(); });
    rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
    // Press and release both arrive before the frame runs, so the toggle must react to the key
    // going down and not to its being held.
    Tap(engine::KeyCode::Q);
    world.Step();
    EXPECT_TRUE(rig.camera->IsZoomToggled());
    EXPECT_NEAR(rig.camera->CurrentDistance(), 3.5f + (2.0f - 3.5f) * 0.1f, 1e-4f);
    world.Advance(3.0f);
    // After some 150 frames, each leaving nine tenths of the gap, what remains of the 1.5 m is far
    // below the tolerance.
    EXPECT_NEAR(rig.camera->CurrentDistance(), 2.0f, 1e-3f);
    Tap(engine::KeyCode::Q);
    world.Advance(3.0f);
    EXPECT_FALSE(rig.camera->IsZoomToggled());
    EXPECT_NEAR(rig.camera->CurrentDistance(), 3.5f, 1e-3f);

    rig.camera->EnterPaintMode();
    Tap(engine::KeyCode::Q);
    world.Step();
    EXPECT_FALSE(rig.camera->IsZoomToggled()) << "no Q zoom in paint zoom mode";

    // Every mode change clears the zoom.
    for (int change = 0; change < 4; ++change) {
        // Q does nothing in paint zoom mode, which the check above and the first change both leave
        // switched on. The zoom must also be off here, or the tap would turn it off instead of on.
        rig.camera->ExitPaintMode();
        Tap(engine::KeyCode::Q);
        world.Step();
        ASSERT_TRUE(rig.camera->IsZoomToggled());
        switch (change) {
            case 0:
                rig.camera->EnterPaintMode();
                break;
            case 1:
                // Paint zoom mode is already off at this point; leaving it again must still clear
                // the zoom.
                rig.camera->ExitPaintMode();
                break;
            case 2:
                rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
                break;
            case 3:
                rig.camera->EnterFirstPersonMode(rig.target, rig.pivot);
                break;
        }
        EXPECT_FALSE(rig.camera->IsZoomToggled()) << change;
        rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
    }
}

TEST(ThirdPersonCamera, LookInputTurnsWithinThePitchLimitsUnlessAPaintFlagBlocksIt) {
    // Declared before the world, so the flags are cleared again only after the world is gone.
    PaintingFlags flags;
    TestWorld world;
    auto rig = world.Build([] { return CameraRig(); });
    rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
    // The camera object was not turned, so these 10 degrees come from entering the mode.
    EXPECT_FLOAT_EQ(rig.camera->Pitch(), 10.0f);
    Look(world, engine::Vector2(30, 0));
    // 30 px x 0.1 = 3 for one frame of 1/60 s at 200 degrees per unit a second.
    EXPECT_NEAR(rig.camera->Yaw(), 3.0f * 200.0f / 60.0f, 1e-3f);
    // 3000 px would turn it by hundreds of degrees in one frame, so only the limits can stop it.
    Look(world, engine::Vector2(0, -3000));
    EXPECT_FLOAT_EQ(rig.camera->Pitch(), 70.0f);
    Look(world, engine::Vector2(0, 3000));
    EXPECT_FLOAT_EQ(rig.camera->Pitch(), -35.0f);

    // Each flag is tried alone, since either one is enough to block looking.
    for (bool* flag :
         {&SelfPaintingController::PointerModeActive, &SelfPaintingController::BlockCameraLook}) {
        PaintingFlags::Clear();
        *flag = true;
        const float yaw = rig.camera->Yaw();
        // Holding the look trackpad must not get round the block.
        SelfPaintingController::LookTrackpadPressed = true;
        Look(world, engine::Vector2(200, 0));
        EXPECT_FLOAT_EQ(rig.camera->Yaw(), yaw);
        // Turned away on purpose, so only the camera's own write in the next frame can bring the
        // expected rotation back; -35 is the pitch the last look ended at.
        rig.pivot->SetRotation(Quaternion::identity());
        world.Step();
        EXPECT_LT(Quaternion::Angle(rig.pivot->rotation(), Quaternion::Euler(-35.0f, yaw, 0)), 0.01f)
            << "the pivot is still turned from yaw and pitch";
    }
}

TEST(ThirdPersonCamera, TheFirstRunReadsASignedPitchSoTheFirstLookDoesNotSnapDown) {
    TestWorld world;
    auto rig = world.Build([] {
        Rig r = CameraRig();
        // A rotation of -10 degrees can read back as 350, which the limits would cut to 70. No
        // mode is entered here, because that would replace the pitch that was read.
        r.camera->transform()->SetRotation(Quaternion::Euler(-10, 30, 0));
        r.camera->target = r.target;
        r.camera->pivot = r.pivot;
        return r;
    });
    EXPECT_NEAR(rig.camera->Pitch(), -10.0f, 1e-3f);
    EXPECT_NEAR(rig.camera->Yaw(), 30.0f, 1e-3f);
    Look(world, engine::Vector2(0, -1));
    // One pixel down is 0.1 x 150 / 60 = 0.25 degrees, so the pitch becomes -9.75; the vertical
    // rate is 150 where the horizontal one is 200.
    EXPECT_NEAR(rig.camera->Pitch(), -10.0f + 0.1f * 150.0f / 60.0f, 1e-3f);
}

TEST(ThirdPersonCamera, FirstPersonPutsTheEyeAtTheOffsetsWithoutZoomOrCollision) {
    TestWorld world;
    auto rig = world.Build([] {
        Rig r = CameraRig();
        r.target->SetPosition(Vector3(2, 1.6f, 3));
        r.target->SetRotation(Quaternion::Euler(0, 90, 0));
        // Every layer counts, so the wall, whose face is 0.2 m ahead of the target, would be found
        // if first person tested for collisions.
        r.camera->collisionMask = ~0;
        // A wall right in front of the eye.
        Block("Wall", Vector3(2.3f, 1.6f, 3), Vector3(0.2f, 3, 3));
        return r;
    });
    rig.camera->EnterFirstPersonMode(rig.target, rig.pivot);
    world.Step();
    EXPECT_TRUE(rig.camera->IsFirstPersonMode());
    EXPECT_FLOAT_EQ(rig.camera->CurrentDistance(), 0.0f);
    Tap(engine::KeyCode::Q);
    world.Step(2);
    EXPECT_FALSE(rig.camera->IsZoomToggled());
    const Quaternion view = Quaternion::Euler(0, 90, 0);
    // The pivot began at the height of 1.5 m over the origin, so the mode must have moved it to
    // the target.
    EXPECT_LT(Vector3::Distance(rig.pivot->position(), Vector3(2, 1.6f, 3)), 1e-4f);
    // Turned by 90 degrees, the offset becomes (0.08, 0.1, 0.12) in the world, which puts the eye
    // at (2.08, 1.7, 3.12).
    const Vector3 eye = Vector3(2, 1.6f, 3) + view * Vector3(-0.12f, 0.1f, 0.08f);
    EXPECT_LT(Vector3::Distance(rig.camera->transform()->position(), eye), 1e-4f);
    EXPECT_LT(
        Vector3::Distance(rig.camera->GetFirstPersonWorldOffset(view), view * Vector3(-0.12f, 0.1f, 0.08f)),
        1e-5f);
    // A negative forward offset counts as 0; the sideways and upward offsets stay as they are.
    rig.camera->firstPersonForwardOffset = -1.0f;
    EXPECT_LT(Vector3::Distance(rig.camera->GetFirstPersonWorldOffset(view), view * Vector3(-0.12f, 0.1f, 0)),
              1e-5f)
        << "the eye never goes behind the pivot";
}

TEST(ThirdPersonCamera, AModeChangeWithoutTargetOrPivotLogsOneErrorAndKeepsTheMode) {
    struct Case {
        bool firstPerson, target, pivot;
        const char* error;
    };
    for (auto c : {Case{false, false, true, "Third-person camera requires a target and pivot."},
                   Case{false, true, false, "Third-person camera requires a target and pivot."},
                   Case{true, false, true, "First-person camera requires a target and pivot."},
                   Case{true, false, false, "First-person camera requires a target and pivot."}}) {
        TestWorld world;
        auto rig = world.Build([] { return CameraRig(); });
        // A valid mode comes first, so there is a mode, a target and a pivot for the refused call
        // to leave alone.
        rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
        engine::Ref<engine::Transform> none;
        engine::Ref<engine::Transform> t = c.target ? engine::Ref<engine::Transform>(rig.target) : none;
        engine::Ref<engine::Transform> p = c.pivot ? engine::Ref<engine::Transform>(rig.pivot) : none;
        if (c.firstPerson)
            rig.camera->EnterFirstPersonMode(t, p);
        else
            rig.camera->EnterThirdPersonMode(t, p);
        EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{c.error});
        // Holds for the first-person cases too: a refused change must not switch the mode halfway.
        EXPECT_FALSE(rig.camera->IsFirstPersonMode());
        EXPECT_EQ(rig.camera->target, rig.target);
        EXPECT_EQ(rig.camera->pivot, rig.pivot);
    }
}

// The camera looks along +z, 10 degrees down, at a pivot 1.5 m above the origin from 3.5 m behind
// it; walls stand behind the pivot across that line.
TEST(ThirdPersonCamera, CollisionKeepsTheCameraBetweenThePivotAndTheWallNeverBehindThePivot) {
    struct Case {
        const char* what;
        float wallFace;  // metres behind the pivot of the wall's near face
        float distance;  // camera from the pivot
    };
    // A sphere of 0.2 m radius is swept back from the pivot, and 0.1 m is taken off where it
    // stops. A wall at 1 m stops it after 0.8, giving 0.7; one at 0.25 stops it after 0.05, which
    // is held at 0. At 0.15 the sphere already overlaps the wall, so a ray measures it instead:
    // 0.15 - 0.1 = 0.05.
    for (auto c : {Case{"a wall 1 m away stops the sphere after 0.8 m", 1.0f, 0.7f},
                   Case{"nothing within reach", 5.0f, 3.5f},
                   Case{"an obstacle within 0.1 m puts it at the pivot", 0.25f, 0.0f},
                   Case{"a wall the sphere starts in is found by the ray", 0.15f, 0.05f}}) {
        TestWorld world;
        auto rig = world.Build([&] {
            Rig r = CameraRig();
            r.camera->collisionMask = 1 << 9;
            // Next to no smoothing, so the pivot and camera settle within the three frames stepped
            // below.
            r.camera->followSmoothness = 0.0001f;
            // Square to the line from the pivot to the camera, which looks 10 degrees down.
            const Quaternion tilt = Quaternion::Euler(10, 0, 0);
            // The wall is 1 m thick, so its centre lies half a metre beyond the face: a face at 1
            // m has its centre at 1.5 m.
            auto* wall = Block("Wall", Vector3(0, 1.5f, 0) - tilt * Vector3::forward() * (c.wallFace + 0.5f),
                               Vector3(4, 4, 1));
            wall->transform()->SetRotation(tilt);
            wall->gameObject()->SetLayer(9);
            // Something on another layer right behind the pivot is ignored.
            Block("Other", Vector3(0, 1.5f, -0.6f), Vector3(0.2f, 0.2f, 0.2f))->gameObject()->SetLayer(7);
            return r;
        });
        rig.camera->EnterThirdPersonMode(rig.target, rig.pivot);
        world.Step(3);
        const Vector3 pivot = rig.pivot->position();
        // The distances below are measured from the pivot, so it must have stayed in place for
        // them to match the table.
        ASSERT_LT(Vector3::Distance(pivot, Vector3(0, 1.5f, 0)), 1e-3f);
        const Vector3 offset = rig.camera->transform()->position() - pivot;
        EXPECT_NEAR(offset.magnitude(), c.distance, 2e-3f) << c.what;
        // The length alone cannot tell front from back; a positive z would mean the camera had
        // passed through the pivot.
        EXPECT_LE(offset.z, 1e-4f) << c.what;
        EXPECT_LT(Quaternion::Angle(rig.camera->transform()->rotation(), Quaternion::Euler(10, 0, 0)), 0.01f)
            << "the rotation stays looking at the pivot";
    }
}
