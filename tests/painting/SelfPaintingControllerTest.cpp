#include "game/painting/SelfPaintingController.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "game/character/ThirdPersonCamera.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

namespace {

struct Painting {
    SelfPaintingController* painting;
    engine::LookTrackpad* pad;
    ThirdPersonCamera* camera;
};

// The look trackpad on the right half of a 1280 x 720 screen, and a camera following a body.
Painting PaintingScene() {
    auto* pad = GameObject::Create("Look Trackpad")->AddComponent<engine::LookTrackpad>();
    pad->screenRect = {640, 0, 640, 720};
    auto* painting = GameObject::Create("Match Canvas")->AddComponent<SelfPaintingController>();
    painting->lookTrackpad = pad;
    auto* camera = GameObject::Create("Main Camera")->AddComponent<ThirdPersonCamera>();
    camera->target = GameObject::Create("Body")->transform();
    camera->pivot = GameObject::Create("Pivot")->transform();
    return {painting, pad, camera};
}

}  // namespace

TEST(SelfPaintingController, AFingerOnTheLookTrackpadTurnsTheCameraOnAPhone) {
    character_fixtures::PaintingFlags flags;
    TestWorld world;
    engine::Application::SetMobilePlatform(true);
    auto p = world.Build(PaintingScene);
    p.camera->EnterThirdPersonMode(p.camera->target, p.camera->pivot);
    Input::FeedTouch(3, TouchPhase::Began, {300, 300});  // on the left half: not the pad
    world.Step();
    EXPECT_FALSE(SelfPaintingController::LookTrackpadPressed);
    Input::FeedTouch(4, TouchPhase::Began, {900, 300});
    world.Step();
    EXPECT_TRUE(SelfPaintingController::LookTrackpadPressed);
    const float yaw = p.camera->Yaw();
    Input::FeedTouch(4, TouchPhase::Moved, {960, 300});
    world.Step();
    EXPECT_GT(p.camera->Yaw(), yaw + 1.0f) << "60 px of drag turns the view";
    Input::FeedTouch(4, TouchPhase::Ended, {960, 300});
    Input::FeedTouch(3, TouchPhase::Ended, {300, 300});
    world.Step(2);
    EXPECT_FALSE(SelfPaintingController::LookTrackpadPressed);
    p.painting->enabled = false;
    EXPECT_FALSE(SelfPaintingController::PointerModeActive);
    engine::Application::SetMobilePlatform(false);
}

TEST(SelfPaintingController, TheCaughtLookIsAllWhiteOnThePlayersBody) {
    TestWorld world;
    auto* painting = world.Build([] {
        auto* p = GameObject::Create("Match Canvas")->AddComponent<SelfPaintingController>();
        p->playerRenderer = GameObject::Create("Body")->AddComponent<engine::SkinnedMeshRenderer>();
        return p;
    });
    painting->SetEliminatedWhite();
    engine::MaterialPropertyBlock block;
    painting->playerRenderer->GetPropertyBlock(block);
    for (const char* colour : {"_BaseColor", "_Color", "_SolidPaintColor"})
        EXPECT_EQ(block.GetColor(engine::Shader::PropertyToID(colour)), engine::Color::white()) << colour;
    EXPECT_FLOAT_EQ(block.GetFloat(engine::Shader::PropertyToID("_SolidPaintCoverage")), 1.0f);
}
