// The AI hunter in the real "GamePlay" match: released behind a pause it stands until the resume,
// and a shot in flight keeps flying through a pause and catches like any other.
#include <gtest/gtest.h>

#include "content/arena/Arena.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ai/HunterProjectile.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/MatchRoster.h"
#include "tests/flow/MatchTestSupport.h"

using namespace match_test;
using engine::Vector3;

TEST(HunterMatch, AHunterReleasedBehindAPauseStandsAtItsSpawnUntilTheResume) {
    GameHooks hooks;
    TestWorld world;
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hider);
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        // The fade must last several steps, or the wait below could miss the moment between the
        // end of hiding and the start of the match.
        g.fadeDuration = 0.45f;
        g.matchDuration = 60;
    });
    // Hiding has run out and the screen is fading, but the hunter is not released yet; the pause
    // has to fall in this gap.
    ASSERT_TRUE(StepUntil(
        world, [&] { return TimerText() == "Hide (0:00)" && c->FadeImage()->color().a > 0.1f; }, 30));
    c->SetMenuPaused(true);
    // The sequence goes on to the match behind the menu, so the release happens while paused.
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 3));
    auto* brain = Comp<HunterBrain>(GameplayNames::kHunterAi);
    ASSERT_TRUE(brain->IsPaused());
    // Three seconds in which a hunter that ignored the pause would have walked well away from its
    // spawn.
    world.Advance(3);
    const Vector3 spawn = brain->transform()->position();
    EXPECT_LT(Vector3::Distance(spawn, content::kHunterSpawn), 0.1f);
    EXPECT_TRUE(brain->Agent()->isStopped());
    c->SetMenuPaused(false);
    // Read before any step: closing the menu frees the agent directly.
    EXPECT_FALSE(brain->Agent()->isStopped());
    world.Advance(2);
    EXPECT_GT(Vector3::Distance(brain->transform()->position(), spawn), 0.5f);
    EXPECT_TRUE(world.Log().Warnings().empty());
    EXPECT_TRUE(world.Log().Errors().empty());
}

TEST(HunterMatch, AShotInFlightDuringAPauseCatchesAndIsAnnounced) {
    GameHooks hooks;
    TestWorld world;
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hider);
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        g.matchDuration = 60;
    });
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 30));
    HiderTarget* target = nullptr;
    // Any uncaught hider except the player's will do; the last one found is kept.
    for (HiderTarget* h : engine::FindObjectsOfType<HiderTarget>())
        if (h->gameObject()->name() != GameplayNames::kPlayerHider && !h->IsCaught()) target = h;
    ASSERT_NE(target, nullptr);
    // A body to be hit: the figures' own ragdoll colliders stay off until a catch.
    auto* body = target->gameObject()->AddComponent<engine::CapsuleCollider>();
    body->SetCenter(Vector3(0, 0.9f, 0));
    body->SetRadius(0.35f);
    body->SetHeight(1.8f);
    // Counted just before the shot, so the check does not depend on how many hiders the match has.
    const int before = HiderTarget::RemainingActiveCount();
    c->SetMenuPaused(true);
    const Vector3 aim = target->AimPoint();
    // Starts 3 m short of the aim point and flies along +z straight at it.
    HunterProjectile::Spawn(aim - Vector3(0, 0, 3), Vector3(0, 0, 1), 18, 0.075f, 3, engine::Color::white(),
                            Obj(GameplayNames::kHunterAi)->transform(), ~0);
    // The menu is still open during this half second, so flight, catch and message all happen
    // within the pause.
    world.Advance(0.5f);
    EXPECT_TRUE(target->IsCaught());
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), before - 1);
    EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)),
              MatchRoster::GetActorDisplayName(target->transform()) + " is Down");
    c->SetMenuPaused(false);
}
