// The player hider in the real "GamePlay" scene: climbing, posing and being caught as the match
// runs around it.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/ai/HiderTarget.h"
#include "game/character/PlayerPoseController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/flow/MatchTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using namespace match_test;

namespace {

// Plain pointers to objects of the loaded scene, valid only while the TestWorld lives. The Go Up
// button is kept because its visibility shows whether a wall is in reach.
struct Hider {
    engine::GameObject* go;
    WallClimbController* climb;
    ThirdPersonController* locomotion;
    PlayerPoseController* poses;
    HiderTarget* target;
    engine::Button* up;
};

// A quick hider-side match, stepped into its hiding time with the hider put down before the
// west facade wall (its face at x = -7.85), facing it.
Hider HidingBeforeTheWall(TestWorld& world, float matchSeconds = 10.0f) {
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hider);
    auto* c = LoadGamePlay(world, [matchSeconds](GameplaySequenceController& g) {
        // QuickMatch comes first, so the two durations below stand whatever it sets.
        QuickMatch(g);
        g.hiderHideDuration = 5;
        g.matchDuration = matchSeconds;
    });
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // has to return a Hider.
    EXPECT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HiderHiding; }, 30));
    world.Step(3);
    auto* go = Obj(GameplayNames::kPlayerHider);
    // A yaw of 270 degrees faces -x, and x = -7.3 leaves 0.55 m to the wall's face.
    go->transform()->SetPositionAndRotation(Vector3(-7.3f, 0.05f, 6.0f),
                                            engine::Quaternion::Euler(0, 270, 0));
    // Gives the climbing frames in which to notice the wall, so that the button is showing before
    // a test starts to climb.
    world.Advance(0.3f);
    Hider h{go,
            go->GetComponent<WallClimbController>(),
            go->GetComponent<ThirdPersonController>(),
            go->GetComponent<PlayerPoseController>(),
            go->GetComponent<HiderTarget>(),
            Comp<engine::Button>("Go Up button")};
    EXPECT_TRUE(h.up->gameObject()->activeInHierarchy()) << "the wall is in reach";
    return h;
}

// Needs a wall in reach. A failed ASSERT here ends only this helper and not the calling test, so
// callers that depend on the height check it themselves.
void ClimbFor(TestWorld& world, const Hider& h, float seconds) {
    h.climb->BeginUp();
    ASSERT_TRUE(h.climb->IsAttachedToWall());
    world.Advance(seconds);
    h.climb->StopVerticalMovement();
}

}  // namespace

TEST(PlayerHiderInMatch, CaughtOnAWallItLetsGoAndTheEndGamePanelComesUp) {
    // Declared before the world, so it is destroyed after it.
    GameHooks hooks;
    TestWorld world;
    auto h = HidingBeforeTheWall(world);
    ClimbFor(world, h, 1.0f);
    // The hider began at 0.05 m, so this proves it really climbed and has something to let go of.
    ASSERT_GT(h.go->transform()->position().y, 1.0f);
    h.target->Catch();
    // No frame runs between the catch and these checks: letting go and hiding the button must
    // happen inside Catch itself.
    EXPECT_FALSE(h.climb->IsAttachedToWall());
    EXPECT_FALSE(h.climb->enabled);
    EXPECT_FALSE(h.up->gameObject()->activeSelf());
    world.Advance(1.0f);
    EXPECT_FALSE(h.up->gameObject()->activeSelf()) << "no more scans";
    EXPECT_TRUE(Obj(GameplayNames::kEndGame)->activeSelf());
    EXPECT_TRUE(world.Log().Errors().empty());
}

TEST(PlayerHiderInMatch, CaughtSittingItStandsTheModelUpAndTheMenuNoLongerPoses) {
    GameHooks hooks;
    TestWorld world;
    auto h = HidingBeforeTheWall(world);
    auto* model = h.go->transform()->Find("Model");
    // Read from the scene's own model, so the checks below hold whatever height it stands at.
    const float standing = model->localPosition().y;
    Comp<engine::Button>(GameplayNames::kEmotesButton)->Press();
    auto* sit = Comp<engine::Button>("Sit Down Button");
    sit->Press();
    EXPECT_NEAR(model->localPosition().y, standing - 1.12f, 1e-4f);
    h.target->Catch();
    EXPECT_FALSE(h.poses->enabled);
    EXPECT_NEAR(model->localPosition().y, standing, 1e-4f);
    EXPECT_FALSE(Obj("Poses Menu")->activeSelf());
    // The catch closed the menu; it is forced open so that the press is tried on a button that is
    // showing.
    Obj("Poses Menu")->SetActive(true);
    sit->Press();
    EXPECT_NEAR(model->localPosition().y, standing, 1e-4f) << "a caught ragdoll is not sunk into the floor";
    EXPECT_FALSE(h.poses->IsSitOffsetApplied());
}

TEST(PlayerHiderInMatch, WhenTheMatchEndsOnAWallTheClimbingButtonsStayAwayAndTheStickDoesNothing) {
    GameHooks hooks;
    TestWorld world;
    auto h = HidingBeforeTheWall(world, 4.0f);
    ClimbFor(world, h, 1.0f);
    ASSERT_TRUE(StepUntil(
        world, [&] { return Shown(Obj(GameplayNames::kMessageText)) == "Game ended"; }, 20));
    EXPECT_FALSE(h.climb->enabled);
    EXPECT_FALSE(h.climb->IsAttachedToWall());
    const Vector3 at = h.go->transform()->position();
    engine::VirtualInput::HoldStick(Vector2(1, 0));
    // Checked after every frame, since a button that came back for a single frame would be missed
    // by one check at the end.
    for (int i = 0; i < 6 * 60; ++i) {
        world.Step();
        ASSERT_FALSE(h.up->gameObject()->activeSelf()) << "over the end of the match and the final screen";
    }
    engine::VirtualInput::ReleaseStick();
    // The distance takes in height as well, so neither the held stick nor a fall may move the
    // hider.
    EXPECT_LT(Vector3::Distance(h.go->transform()->position(), at), 1e-4f);
    EXPECT_TRUE(Obj(GameplayNames::kFinalScreen)->activeSelf());
}

TEST(PlayerHiderInMatch, APauseOnAWallDropsTheHiderWhichFallsOnceTheMatchResumes) {
    GameHooks hooks;
    TestWorld world;
    auto h = HidingBeforeTheWall(world);
    ClimbFor(world, h, 1.0f);
    const float height = h.go->transform()->position().y;
    ASSERT_GT(height, 1.0f);
    Controller()->SetMenuPaused(true);
    // Read before any frame runs: pausing itself must detach the hider, not a later update.
    EXPECT_FALSE(h.climb->IsAttachedToWall());
    world.Advance(1.0f);
    EXPECT_NEAR(h.go->transform()->position().y, height, 1e-4f) << "held while paused";
    Controller()->SetMenuPaused(false);
    world.Advance(1.5f);
    // Both checks are needed: being grounded alone would also hold on a ledge, and a low height
    // alone while still falling.
    EXPECT_TRUE(h.locomotion->IsGrounded());
    EXPECT_LT(h.go->transform()->position().y, 0.1f);
}
