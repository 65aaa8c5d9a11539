// The player hunter in the real "GamePlay" match: a scripted player who walks, looks with the
// right mouse button and shoots catches all three AI hiders and wins; the pause and the end stop
// its shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/ThirdPersonCamera.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/support/TraceRecorder.h"

using engine::Vector2;
using engine::Vector3;
using namespace match_test;

namespace {

// Builds the match both tests start from. The mode is set before the scene loads, and
// matchDuration is written after QuickMatch so that the caller's length is the value that stands.
GameplaySequenceController* HuntingMatch(TestWorld& world, float matchSeconds) {
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hunter);
    auto* c = LoadGamePlay(world, [matchSeconds](GameplaySequenceController& g) {
        QuickMatch(g);
        g.matchDuration = matchSeconds;
    });
    // A function that returns a value can't use ASSERT_TRUE, so a match that fails to start within
    // 30 seconds is recorded and the caller still gets the controller.
    EXPECT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 30));
    // Half a second of play has already gone by when the caller gets the controller, which matters
    // for a match of only 5 seconds.
    world.Advance(0.5f);
    return c;
}

std::vector<HiderTarget*> FreeHiders() {
    std::vector<HiderTarget*> out;
    // The player's own hider is told apart by its object name. The pointers belong to the scene
    // and last only as long as it does.
    for (auto* h : engine::FindObjectsOfType<HiderTarget>())
        if (h->gameObject()->name() != GameplayNames::kPlayerHider && !h->IsCaught()) out.push_back(h);
    return out;
}

// Turns the view with the right mouse button as a player does, a few pixels a frame, until the
// crosshair lies on `point`; false when it never got there.
bool LookAt(TestWorld& world, ThirdPersonCamera* camera, Vector3 point) {
    // The press gets a frame of its own at a known position, so the moves that follow are
    // differences from that point.
    Vector2 mouse(640, 360);
    engine::Input::FeedMousePosition(mouse);
    engine::Input::FeedMouseButton(1, true);
    world.Step();
    bool there = false;
    // At most 240 frames, 4 seconds at 60 a second. The camera's position is read again each time
    // round, so the aim stays right if the camera moves.
    for (int i = 0; i < 240 && !there; ++i) {
        const Vector3 to = point - camera->transform()->position();
        // Yaw is 0 along +z and grows towards +x, so an offset of (1, 0, 1) gives 45 degrees.
        // Pitch is positive downwards, so (0, -1, 1) also gives 45.
        const float yaw = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
        const float pitch = -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * engine::Mathf::Rad2Deg;
        // DeltaAngle takes the short way round: from 350 to 10 degrees is 20, not -340. A plain
        // subtraction could turn the view the long way.
        const float yawError = engine::Mathf::DeltaAngle(camera->Yaw(), yaw);
        const float pitchError = pitch - camera->Pitch();
        // Judged on the angles before this frame's move. The frame that succeeds still moves the
        // mouse, but by less than a pixel of yaw (0.3 * 3 = 0.9).
        there = std::fabs(yawError) < 0.3f && std::fabs(pitchError) < 0.3f;
        // A third of a degree of yaw and a quarter of a degree of pitch a pixel, at 60 frames a second.
        mouse += Vector2(std::clamp(yawError * 3.0f, -24.0f, 24.0f),
                         -std::clamp(pitchError * 4.0f, -24.0f, 24.0f));
        engine::Input::FeedMousePosition(mouse);
        world.Step();
    }
    // The release also gets a frame, so the look has ended before the caller shoots.
    engine::Input::FeedMouseButton(1, false);
    world.Step();
    return there;
}

// Gives the texts in the order they were recorded. An object that has written nothing gives an
// empty vector, which is what the wait for the result text polls.
std::vector<std::string> TextsOf(const TraceRecorder& trace, const std::string& object) {
    std::vector<std::string> out;
    for (const auto& e : trace.Events("text"))
        if (e["obj"] == object) out.push_back(e["text"]);
    return out;
}

}  // namespace

TEST(PlayerHunterInMatch, AScriptedPlayerCatchesAllThreeHidersAndWinsBeforeTheClock) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    auto* c = HuntingMatch(world, 60);
    auto* camera = Comp<ThirdPersonCamera>(GameplayNames::kMainCamera);
    ASSERT_TRUE(camera->IsFirstPersonMode());
    auto hiders = FreeHiders();
    ASSERT_EQ(hiders.size(), 3u);
    // In the open before "Hunter Zone", across the view.
    const Vector3 spots[3] = {Vector3(-1.2f, 0, -6), Vector3(0.8f, 0, -5.5f), Vector3(2.8f, 0, -6)};
    // Hider i stands on spots[i], and the shooting loop relies on this pairing when it aims at a
    // spot and waits for the hider of the same index.
    for (size_t i = 0; i < 3; ++i)
        hiders[i]->transform()->SetPosition(spots[i]);

    // A step forward on the stick first.
    const Vector3 start = Obj(GameplayNames::kPlayerHunter)->transform()->position();
    engine::VirtualInput::HoldStick(Vector2(0, 1));
    world.Advance(0.4f);
    engine::VirtualInput::ReleaseStick();
    world.Advance(0.3f);
    EXPECT_GT((Obj(GameplayNames::kPlayerHunter)->transform()->position() - start).magnitude(), 0.5f);

    auto* shoot = Comp<engine::Button>(GameplayNames::kShootButton);
    for (size_t i = 0; i < 3; ++i) {
        // The spot is at foot level, so the aim is raised 1.1 m to meet the body instead of the
        // ground.
        ASSERT_TRUE(LookAt(world, camera, spots[i] + Vector3(0, 1.1f, 0))) << i;
        world.Advance(0.5f);  // the cooldown of the shot before
        shoot->Press();
        ASSERT_TRUE(StepUntil(
            world, [&] { return hiders[i]->IsCaught(); }, 2))
            << hiders[i]->gameObject()->name();
    }
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Complete; }, 10));
    EXPECT_EQ(TextsOf(trace, GameplayNames::kTimerText).back(), "VICTORY");
    // Read before the wait for the result text, so that this wait doesn't count towards the 40
    // second limit.
    const float won = engine::Time::time();
    EXPECT_TRUE(StepUntil(
        world, [&] { return !TextsOf(trace, GameplayNames::kResultText).empty(); }, 10));
    EXPECT_EQ(TextsOf(trace, GameplayNames::kResultText), std::vector<std::string>{"Hunters Won!"});
    EXPECT_EQ(trace.Events("caught").size(), 3u);
    EXPECT_EQ(trace.Events("shot").size(), 3u) << "one shot a hider";
    EXPECT_LT(won, 40.0f) << "well before the clock";
}

TEST(PlayerHunterInMatch, NoShotUnderEitherPauseOrOnceTheEndHasBegun) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    auto* c = HuntingMatch(world, 5);
    auto* hunter = Comp<PlayerHunterController>(GameplayNames::kPlayerHunter);
    auto* shoot = Comp<engine::Button>(GameplayNames::kShootButton);
    // Tries each way to fire in turn: the direct call, the on-screen button and the left mouse
    // button. The half second at the end gives a delayed shot time to reach the trace.
    auto tryAll = [&] {
        hunter->Shoot();
        shoot->Press();
        engine::Input::FeedMousePosition(Vector2(640, 360));
        engine::Input::FeedMouseButton(0, true);
        world.Step();
        engine::Input::FeedMouseButton(0, false);
        world.Advance(0.5f);
    };
    for (int request : {0, 1}) {
        if (request == 0) c->SetMenuPaused(true);
        if (request == 1) c->SetCommercialPaused(true);
        world.Step();
        tryAll();
        EXPECT_TRUE(trace.Events("shot").empty()) << request;
        if (request == 0) c->SetMenuPaused(false);
        if (request == 1) c->SetCommercialPaused(false);
        world.Step();
    }
    // Shows that the empty traces above came from the pauses: the same call now records a shot at
    // once, without a frame in between.
    hunter->Shoot();
    EXPECT_EQ(trace.Events("shot").size(), 1u) << "free again";
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->IsEndingMatch(); }, 10));
    // Compared with the count just before, so only shots made after the end has begun can fail the
    // test.
    const size_t before = trace.Events("shot").size();
    tryAll();
    EXPECT_EQ(trace.Events("shot").size(), before);
}
