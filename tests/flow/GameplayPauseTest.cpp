// The match pause: two requests, what they switch off, the countdowns that stand still under
// them, and the pause holding over what the timeline and the end of the match switch.
#include <gtest/gtest.h>

#include "game/flow/GameplayNames.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace match_test;
using engine::GameObject;

namespace {

// One frame at 60 steps a second, used below as the unit of slack: a state change or a new
// countdown text can be seen only once a frame has run.
constexpr float kFrame = 1.0f / 60.0f;

// The member initialisers look the components up at the moment an instance is declared, so declare
// one only after the scene is loaded. The pointers belong to that scene and are used only while
// its TestWorld lives.
struct Characters {
    HunterBrain* brain = Comp<HunterBrain>(GameplayNames::kHunterAi);
    PlayerHunterController* hunter = Comp<PlayerHunterController>(GameplayNames::kPlayerHunter);
    ThirdPersonController* locomotion = Comp<ThirdPersonController>(GameplayNames::kPlayerHider);
    WallClimbController* climbing = Comp<WallClimbController>(GameplayNames::kPlayerHider);
    HiderTarget* hider = Comp<HiderTarget>(GameplayNames::kPlayerHider);
};

// A longer clock than QuickMatch's, so that the match is still on while the test pauses it.
void LongClock(GameplaySequenceController& c) {
    // QuickMatch has to run first: called after the assignment, it could overwrite the longer
    // matchDuration.
    QuickMatch(c);
    c.matchDuration = 60;
}

}  // namespace

// Plays the whole table in one world per side, so each row starts from what the previous row left
// behind, and a pause that lifts only in part shows up in a later row.
TEST(GameplayPause, TheMatchStaysPausedUntilBothRequestsAreWithdrawn) {
    struct Step {
        // The expected result is the OR of the two requests, written out by hand so that the table
        // does not depend on the logic under test.
        bool menu, commercial, paused;
    };
    // One request changes per row. The first round starts with the menu and withdraws it first,
    // the second does the same with the commercial, so each request gets a turn at holding the
    // pause alone after the other has gone.
    const std::vector<Step> steps = {{true, false, true},   {true, true, true},   {false, true, true},
                                     {false, false, false}, {false, true, true},  {true, true, true},
                                     {true, false, true},   {false, false, false}};
    for (auto side : {PlayerProfile::GameMode::Hider, PlayerProfile::GameMode::Hunter}) {
        GameHooks hooks;
        TestWorld world;
        PlayerProfile::SetSelectedMode(side);
        auto* c = LoadGamePlay(world, LongClock);
        ASSERT_TRUE(StepUntil(
            world, [&] { return c->CurrentState() == State::Match; }, 10));
        world.Advance(1);
        Characters ch;
        const bool hiderSide = side == PlayerProfile::GameMode::Hider;
        for (const auto& s : steps) {
            // Both setters are called in every row although only one value differs, so repeating a
            // request with its current value must change nothing. The checks that follow run
            // without a step in between: pausing and resuming act within the call.
            c->SetMenuPaused(s.menu);
            c->SetCommercialPaused(s.commercial);
            EXPECT_EQ(c->IsGameplayPaused(), s.paused);
            // The two sides are held back by different means. The AI brain has a pause flag of its
            // own, the player hider's movement components are disabled outright, and the player
            // hunter loses only combat.
            if (hiderSide) {
                EXPECT_EQ(ch.brain->IsPaused(), s.paused);
                EXPECT_EQ(ch.locomotion->enabled, !s.paused);
                EXPECT_EQ(ch.climbing->enabled, !s.paused);
            } else {
                EXPECT_EQ(ch.hunter->IsCombatEnabled(), !s.paused);
            }
            world.Step();  // the step taken before the change still shows in this frame's write
            // An exact comparison is fine here, because the gameplay delta is either the frame's
            // own deltaTime or a plain zero, never a reduced value.
            EXPECT_EQ(c->GetGameplayDeltaTime(), s.paused ? 0.0f : engine::Time::deltaTime());
            const std::string before = TimerText();
            // Two seconds are enough to change a text that counts whole seconds. Only the two
            // unpaused rows use up match time, a little over 2 s each, so the 60 s clock does not
            // run out during the table.
            world.Advance(2);
            EXPECT_EQ(TimerText() == before, s.paused) << "the clock stands still exactly while paused";
        }
    }
}

// Withdrawing a pause normally enables the movement components again, so being caught has to
// outrank the resume, whichever request is withdrawn.
TEST(GameplayPause, ACaughtPlayerHiderStaysStillThroughPauseAndResume) {
    GameHooks hooks;
    TestWorld world;
    auto* c = LoadGamePlay(world, LongClock);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 10));
    Characters ch;
    // Movement must be on at first, otherwise the later checks would pass for a hider that had
    // never been able to move.
    ASSERT_TRUE(ch.locomotion->enabled);
    ch.hider->Catch();
    // The second pass, which withdraws the pause, is the one that matters: there a careless resume
    // would switch movement back on.
    for (bool menu : {true, false}) {
        c->SetMenuPaused(menu);
        EXPECT_FALSE(ch.locomotion->enabled);
        EXPECT_FALSE(ch.climbing->enabled);
    }
    c->SetCommercialPaused(true);
    c->SetCommercialPaused(false);
    EXPECT_FALSE(ch.locomotion->enabled);
    EXPECT_FALSE(ch.climbing->enabled);
    EXPECT_FALSE(ch.brain->IsPaused()) << "the hunter goes on";
}

// Follows one match from lobby to final screen and separates what runs on gameplay time, the
// countdowns and reveals, from what must finish under a pause, the fades, messages and closing
// wait.
TEST(GameplayPause, CountdownsStandStillWhileTheFadesMessagesAndTheEndsWaitRunOn) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    auto* c = LoadGamePlay(world);
    c->SetMenuPaused(true);  // during the first fade

    // The fade still uncovers the lobby on real time, but its countdown and reveals wait.
    world.Advance(0.5f);
    EXPECT_EQ(c->FadeImage()->color().a, 0.0f);
    EXPECT_FALSE(c->FadeImage()->raycastTarget);
    world.Advance(5);
    // A running countdown would be down to about 7s after these five seconds, so the unchanged 12s
    // shows that it has not started to move.
    EXPECT_EQ(Comp<engine::Text>(GameplayNames::kLobbyTimeLeft)->text(), "Starting in 12s");
    int shown = 0;
    for (const auto& a : c->LobbyActors())
        shown += a->gameObject()->activeSelf();
    // One lobby actor is already visible; the second must wait for the countdown, and is expected
    // once that reads 9s.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(c->CanShowCommercialBreak()) << "no ad break in the lobby";

    c->SetMenuPaused(false);
    // The time of resuming is kept so that the countdown can be measured: going from 12s to 9s
    // takes 3 s, within three frames or 0.05 s, which shows that nothing was skipped to catch up
    // with the pause.
    const double resumed = engine::Time::timeAsDouble();
    ASSERT_TRUE(StepUntil(
        world, [&] { return Comp<engine::Text>(GameplayNames::kLobbyTimeLeft)->text() == "Starting in 9s"; },
        4));
    EXPECT_NEAR(engine::Time::timeAsDouble() - resumed, 3.0, 3 * kFrame);
    shown = 0;
    for (const auto& a : c->LobbyActors())
        shown += a->gameObject()->activeSelf();
    EXPECT_EQ(shown, 2);

    // A message pops in, holds and goes away under a pause.
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HiderHiding; }, 12));
    ASSERT_TRUE(StepUntil(
        world, [] { return Obj(GameplayNames::kMessageText)->activeSelf(); }, 2));
    // This time the commercial request makes the pause, and the clock text is kept to compare
    // after the message has gone.
    c->SetCommercialPaused(true);
    const std::string hideClock = TimerText();
    // Each letter starts 0.035 s after the one before and takes 0.32 s, so 28 letters have 27
    // gaps: 0.945 + 0.32 = 1.265 s until the last one settles.
    const float popIn = 0.035f * 27 + 0.32f;  // "Hunter is coming in 60! Hide" has 28 characters
    // Stops four frames before the five-second hold ends, when the message must still be up.
    world.Advance(popIn + 5 - 4 * kFrame);
    EXPECT_TRUE(Obj(GameplayNames::kMessageText)->activeSelf());
    // Four of the eight frames finish the hold, 0.25 s covers the fade-out, and the last four are
    // slack.
    world.Advance(0.25f + 8 * kFrame);
    EXPECT_FALSE(Obj(GameplayNames::kMessageText)->activeSelf());
    // More than six seconds have passed for the message and none for the hide clock.
    EXPECT_EQ(TimerText(), hideClock);
    // Hiding allows an ad break even while a commercial pause is in force, unlike the lobby before
    // it and the finished match after it.
    EXPECT_TRUE(c->CanShowCommercialBreak());

    // The end of the match waits its 3 s even when paused.
    c->SetCommercialPaused(false);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 62));
    Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
    c->SetMenuPaused(true);
    // The click's listeners run inside Invoke, so the state is already Complete on the next line
    // without a step.
    Comp<engine::Button>("End Match Button")->onClick.Invoke();
    EXPECT_EQ(c->CurrentState(), State::Complete);
    EXPECT_FALSE(c->CanShowCommercialBreak());
    // The 3 s wait, 0.45 s for the fade and three frames of slack make 3.5 s, all spent with the
    // menu pause still set.
    world.Advance(3 + 0.45f + 3 * kFrame);
    EXPECT_TRUE(Obj(GameplayNames::kFinalScreen)->activeSelf());
}

// A pause is handed only to an AI hunter that is active. The next test covers the other half: a
// hunter released during a pause has to receive it then.
TEST(GameplayPause, APauseSetWhileTheAiHunterIsHiddenDoesNotReachIt) {
    GameHooks hooks;
    TestWorld world;
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        // A hiding phase of 30 s keeps the hunter from being released while the checks run.
        g.hiderHideDuration = 30;
    });
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HiderHiding; }, 5));
    Characters ch;
    c->SetMenuPaused(true);
    EXPECT_FALSE(Obj(GameplayNames::kHunterAi)->activeSelf());
    EXPECT_FALSE(ch.brain->IsPaused());
    // The player hider is stopped by the same request, so the pause did take effect and passed
    // over only the hidden hunter.
    EXPECT_FALSE(ch.locomotion->enabled);
    c->SetMenuPaused(false);
    EXPECT_TRUE(ch.locomotion->enabled);
}

// What the timeline switches on behind a pause already in force stays paused until the pause is
// withdrawn: the AI hunter released, the player hunter's combat, the player hider shown.
TEST(GameplayPause, APauseInForceHoldsOverWhatTheTimelineSwitchesOn) {
    // Each case pauses inside a fade, lets the timeline run on to the switch, then checks the
    // characters both paused and resumed. It must be a fade because a pause stops the countdowns
    // but not the fades, so only from there can the timeline still reach the switch.
    struct Case {
        const char* what;
        PlayerProfile::GameMode side;
        std::function<bool(GameplaySequenceController&)> pauseWhen;  // a moment inside a fade
        std::function<bool(GameplaySequenceController&)> until;
        std::function<void(Characters&, bool paused)> check;
    };
    // The text alone does not prove that the fade is under way; an alpha above 0.1 does. Both
    // sides go through the same lobby, so two cases share this.
    auto lobbyFadingOut = [](GameplaySequenceController& c) {
        return Comp<engine::Text>(GameplayNames::kLobbyTimeLeft)->text() == "Starting in 0s" &&
               c.FadeImage()->color().a > 0.1f;
    };
    const std::vector<Case> cases = {
        {"AI hunter released", PlayerProfile::GameMode::Hider,
         [](GameplaySequenceController& c) {
             return TimerText() == "Hide (0:00)" && c.FadeImage()->color().a > 0.1f;
         },
         [](GameplaySequenceController& c) { return c.CurrentState() == State::Match; },
         [](Characters& ch, bool paused) {
             EXPECT_TRUE(Obj(GameplayNames::kHunterAi)->activeSelf());
             // Hunting is started even under the pause and only the pause flag holds the brain, so
             // a resume has nothing but that flag to lift.
             EXPECT_TRUE(ch.brain->startHunting);
             EXPECT_EQ(ch.brain->IsPaused(), paused);
             EXPECT_EQ(ch.locomotion->enabled, !paused);
         }},
        {"player hider shown", PlayerProfile::GameMode::Hider, lobbyFadingOut,
         [](GameplaySequenceController& c) {
             // The state changes while the screen is dark, so the clear overlay is awaited too and
             // the check sees the finished transition.
             return c.CurrentState() == State::HiderHiding && c.FadeImage()->color().a == 0;
         },
         [](Characters& ch, bool paused) {
             EXPECT_TRUE(Obj(GameplayNames::kPlayerHider)->activeSelf());
             EXPECT_EQ(ch.locomotion->enabled, !paused);
             EXPECT_EQ(ch.climbing->enabled, !paused);
         }},
        {"player hunter sent to the waiting room", PlayerProfile::GameMode::Hunter, lobbyFadingOut,
         [](GameplaySequenceController& c) {
             return c.CurrentState() == State::HunterWaiting && c.FadeImage()->color().a == 0;
         },
         [](Characters& ch, bool paused) {
             // The role is active with or without the pause; combat alone follows it.
             EXPECT_TRUE(ch.hunter->IsRoleActive());
             EXPECT_EQ(ch.hunter->IsCombatEnabled(), !paused);
         }},
        {"player hunter sent into the arena", PlayerProfile::GameMode::Hunter,
         [](GameplaySequenceController& c) {
             // This fade is already running while the text reads 1s, so waiting for 0s as in the
             // lobby would not fit here.
             return TimerText() == "Hunting starts in 1s" && c.FadeImage()->color().a > 0.1f;
         },
         [](GameplaySequenceController& c) { return c.CurrentState() == State::Match; },
         [](Characters& ch, bool paused) {
             EXPECT_TRUE(Obj(GameplayNames::kHintButton)->activeSelf());
             EXPECT_EQ(ch.hunter->IsCombatEnabled(), !paused);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        GameHooks hooks;
        TestWorld world;
        PlayerProfile::SetSelectedMode(k.side);
        auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
            QuickMatch(g);
            // Set after QuickMatch so that it holds. A fade of 0.45 s spans about 27 frames and
            // passes alpha 0.1 after about three, which leaves StepUntil plenty of frames in which
            // to catch it.
            g.fadeDuration = 0.45f;
        });
        ASSERT_TRUE(StepUntil(
            world, [&] { return k.pauseWhen(*c); }, 20));
        c->SetMenuPaused(true);
        ASSERT_TRUE(StepUntil(
            world, [&] { return k.until(*c); }, 3));
        // One more second under the pause, so that anything switched on late would be noticed.
        world.Advance(1);
        Characters ch;
        k.check(ch, true);
        c->SetMenuPaused(false);
        // No step comes before this check: the resume must reach the newly switched objects at
        // once.
        k.check(ch, false);
    }
}

// After the match is over, a resume must not hand control back to anyone, although that is just
// what it does during the match.
TEST(GameplayPause, APauseOrResumeAfterTheEndStartedBringsNothingBack) {
    struct Case {
        const char* what;
        PlayerProfile::GameMode side;
        bool endGameButton;  // ended from the End Game panel while paused, else by the clock
    };
    for (auto k : {Case{"hider side, clock out", PlayerProfile::GameMode::Hider, false},
                   Case{"hider side, End Game panel", PlayerProfile::GameMode::Hider, true},
                   Case{"hunter side, clock out", PlayerProfile::GameMode::Hunter, false}}) {
        SCOPED_TRACE(k.what);
        GameHooks hooks;
        TestWorld world;
        PlayerProfile::SetSelectedMode(k.side);
        auto* c = LoadGamePlay(world, QuickMatch);
        ASSERT_TRUE(StepUntil(
            world, [&] { return c->CurrentState() == State::Match; }, 10));
        Characters ch;
        // Here the match ends with the menu pause still set, so the first withdrawal below is a
        // real change. In the clock cases it only repeats the current value.
        if (k.endGameButton) {
            ch.hider->Catch();
            c->SetMenuPaused(true);
            Comp<engine::Button>("End Match Button")->onClick.Invoke();
        } else {
            ASSERT_TRUE(StepUntil(
                world, [&] { return c->CurrentState() == State::Complete; }, 11));
        }
        ASSERT_EQ(c->CurrentState(), State::Complete);
        // The HUD's resume, the ad break closing because the match ended, then another round.
        c->SetMenuPaused(false);
        c->SetCommercialPaused(false);
        c->SetCommercialPaused(true);
        c->SetCommercialPaused(false);
        c->SetMenuPaused(true);
        c->SetMenuPaused(false);
        // With both requests withdrawn the pause no longer explains why things are off; what stays
        // off below does so because the match has ended.
        EXPECT_FALSE(c->IsGameplayPaused());
        EXPECT_FALSE(ch.hunter->IsCombatEnabled());
        EXPECT_FALSE(ch.brain->startHunting);
        // A hidden AI hunter is not reached by a pause, so its flag says something only while the
        // object is active.
        if (Obj(GameplayNames::kHunterAi)->activeInHierarchy()) {
            EXPECT_TRUE(ch.brain->IsPaused());
        }
        if (k.side == PlayerProfile::GameMode::Hider) {
            EXPECT_FALSE(ch.locomotion->enabled);
            EXPECT_FALSE(ch.climbing->enabled);
        }
        // A further second shows that no later frame turns combat on again either.
        world.Advance(1);
        EXPECT_FALSE(ch.hunter->IsCombatEnabled());
    }
}
