/*
 * Tests the painting controller in a small fixture scene instead of a whole match. One test feeds
 * raw touches and steps the world so that the controller's static pointer flags and the camera's
 * yaw can be read after each of them; the other calls the eliminated look directly and reads the
 * body's materials. The flags are static, so they are read from the class and not from the scene's
 * object.
 */
#include "game/painting/SelfPaintingController.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/character/ThirdPersonCamera.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using namespace painting_fixture;

TEST(SelfPaintingController, AFingerOnTheLookTrackpadTurnsTheCameraOnAPhone) {
    Process flags;
    TestWorld world;
    Options phone;
    phone.mobile = true;
    // The look trackpad covers the right half of the 1280 x 720 screen.
    Scene s = world.Build([&phone] { return Build(phone); });
    ThirdPersonCamera* camera = s.gameplayCamera;
    camera->EnterThirdPersonMode(GameObject::Create("Target")->transform(),
                                 GameObject::Create("Pivot")->transform());
    Input::FeedTouch(3, TouchPhase::Began, {300, 300});  // on the left half: not the pad
    world.Step();
    EXPECT_FALSE(SelfPaintingController::LookTrackpadPressed);
    // A second finger at x 900, past the middle at 640, while the first one is still down.
    Input::FeedTouch(4, TouchPhase::Began, {900, 300});
    world.Step();
    EXPECT_TRUE(SelfPaintingController::LookTrackpadPressed);
    // Read after the press has been stepped, so the difference below is the turn made by the move
    // alone.
    const float yaw = camera->Yaw();
    Input::FeedTouch(4, TouchPhase::Moved, {960, 300});
    world.Step();
    EXPECT_GT(camera->Yaw(), yaw + 1.0f) << "60 px of drag turns the view";
    Input::FeedTouch(4, TouchPhase::Ended, {960, 300});
    Input::FeedTouch(3, TouchPhase::Ended, {300, 300});
    world.Step(2);
    EXPECT_FALSE(SelfPaintingController::LookTrackpadPressed);
    s.painting->enabled = false;
    // Checked without another step: disabling the component has to clear the flag at once.
    EXPECT_FALSE(SelfPaintingController::PointerModeActive);
}

TEST(SelfPaintingController, TheCaughtLookIsAllWhiteOnThePlayersBody) {
    Process flags;
    TestWorld world;
    Scene s = world.Build([] { return Build(); });
    s.painting->SetEliminatedWhite();
    // Without this, a body with no materials would pass the loop unchecked.
    ASSERT_FALSE(s.body->sharedMaterials().empty());
    for (const auto& m : s.body->sharedMaterials()) {
        EXPECT_EQ(m->GetColor("_SolidPaintColor"), engine::Color::white()) << m->name();
        EXPECT_FLOAT_EQ(m->GetFloat("_SolidPaintCoverage"), 1.0f) << m->name();
    }
    s.painting->SetEliminatedWhite();
    EXPECT_EQ(s.painting->ActiveColor(), engine::Color::white()) << "a second call changes nothing";
}
