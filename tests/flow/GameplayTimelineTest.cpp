// The timeline of whole matches on the real "GamePlay" scene: the lobby, both sides, the clock and
// its formats, and the supporters, read from the trace of label texts and activations.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>

#include <map>
#include <set>

#include "game/ads/KVX_AdIDs.h"
#include "game/ai/HiderWhistleEmitter.h"
#include "game/flow/GameplayNames.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace match_test;
using engine::GameObject;
using engine::Transform;

namespace {

// The whole-match timings here are the match's own: the ad break is pushed beyond the match.
constexpr int64_t kNoAdBreak = 100000;

// Length of one frame at 60 per second. It is the unit of the time tolerances below, since a
// change can only be seen at a whole step: 1.5 frames is 0.025 s and 6 frames is 0.1 s.
constexpr float kFrame = 1.0f / 60.0f;

// One text written to a label and the moment it was written, kept together so that a test can
// check the sequence and the timing separately.
struct TimedText {
    std::string text;
    double t;
};

// The texts written into one object's label, in order, with their scaled times.
std::vector<TimedText> TextsOf(const TraceRecorder& trace, const std::string& obj) {
    // Keeps the trace's own order and drops nothing but other objects' events, so a text recorded
    // twice appears twice and would break the exact comparisons below.
    std::vector<TimedText> out;
    for (const auto& e : trace.Events("text")) {
        if (e["obj"] == obj) out.push_back({e["text"].get<std::string>(), e["t"].get<double>()});
    }
    return out;
}

// Strips the times, so a whole sequence can be compared exactly while its times are checked with
// tolerances.
std::vector<std::string> Texts(const std::vector<TimedText>& timed) {
    std::vector<std::string> out;
    for (const auto& t : timed)
        out.push_back(t.text);
    return out;
}

// Times at which an object was switched on (or off).
std::vector<double> Switched(const TraceRecorder& trace, const std::string& obj, bool on) {
    // The number of entries matters as much as the times: an empty result proves the object was
    // never switched that way while the trace ran, and a size of one that it happened just once.
    std::vector<double> out;
    for (const auto& e : trace.Events("active")) {
        if (e["obj"] == obj && e["on"] == on) out.push_back(e["t"].get<double>());
    }
    return out;
}

// Gives the first time the text appears. A missing text records a failure but does not stop the
// test; the -1 it returns then goes into the caller's arithmetic, so look at the "never shown"
// message before any timing failure that follows.
double TimeOf(const std::vector<TimedText>& timed, const std::string& text) {
    for (const auto& t : timed)
        if (t.text == text) return t.t;
    ADD_FAILURE() << "never shown: " << text;
    return -1;
}

// Builds the texts of a full countdown, one per second: 120 gives "02:00", "01:59" and so on to
// "00:01", 120 entries. Zero is left out because the header goes from "00:01" straight to VICTORY
// or DEFEAT.
std::vector<std::string> MatchClockTexts(int seconds) {
    std::vector<std::string> out;
    for (int s = seconds; s >= 1; --s)
        out.push_back(MatchTimeline::FormatClock(static_cast<float>(s)));
    return out;
}

// Plays the scene to the end of its final fade, noting the phases the match went through and
// whether an ad break was allowed in each.
struct PhaseLog {
    // A phase is added only when it differs from the last one, so staying in a phase gives one
    // entry and returning to it later would give another.
    std::vector<State> phases;
    // A set, so that one value means the answer held for the whole phase, and {false, true} would
    // show that it changed on the way.
    std::map<State, std::set<bool>> breakAllowed;
};
PhaseLog PlayToTheEnd(TestWorld& world, GameplaySequenceController* c, float seconds) {
    PhaseLog log;
    // The cast drops any part of a step, so the run may end slightly short of the requested time;
    // callers ask for a second or more beyond the last event they check.
    const int frames = static_cast<int>(seconds / world.FixedStep());
    // State is read before each step. The log therefore starts with the phase the caller hands
    // over, and a phase that begins and ends inside a single step is not seen.
    for (int i = 0; i < frames; ++i) {
        if (log.phases.empty() || log.phases.back() != c->CurrentState())
            log.phases.push_back(c->CurrentState());
        log.breakAllowed[c->CurrentState()].insert(c->CanShowCommercialBreak());
        world.Step();
    }
    return log;
}

}  // namespace

// Seconds are rounded up before being split into minutes, so 59.01 becomes 60 and shows a full
// minute, and 0.2 still shows one second. Negative time is held at zero, and there is no hour
// field: 3599.2 becomes 3600 and reads 60:00.
TEST(GameplayClock, BothFormatsRoundUpAndNeverGoBelowZero) {
    struct Case {
        float seconds;
        const char* clock;
        const char* hide;
    };
    for (auto k :
         {Case{120, "02:00", "2:00"}, Case{119.5f, "02:00", "2:00"}, Case{60, "01:00", "1:00"},
          Case{59.01f, "01:00", "1:00"}, Case{59, "00:59", "0:59"}, Case{9.5f, "00:10", "0:10"},
          Case{0.2f, "00:01", "0:01"}, Case{0, "00:00", "0:00"}, Case{-3.5f, "00:00", "0:00"},
          Case{600, "10:00", "10:00"}, Case{3599.2f, "60:00", "60:00"}, Case{61.5f, "01:02", "1:02"}}) {
        // The two formats differ only in the leading zero of the minutes, so from ten minutes up
        // they give the same text.
        EXPECT_EQ(MatchTimeline::FormatClock(k.seconds), k.clock) << k.seconds;
        EXPECT_EQ(MatchTimeline::FormatHideClock(k.seconds), k.hide) << k.seconds;
    }
}

// Samples the lobby after every step instead of using the trace, with all times counted from the
// end of the first fade. Actors 1 to 3 must appear 3, 6 and 9 s after it, while the label counts
// down from 12 to 0.
TEST(GameplayLobby, RevealsTheFourActorsAtZeroThreeSixAndNineSecondsUnderTheCountdown) {
    GameHooks hooks;
    TestWorld world;
    auto* c = LoadGamePlay(world);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->enabled);
    const auto& order = c->LobbyRevealOrder();
    ASSERT_EQ(order.size(), 4u);
    auto* timeLeft = Comp<engine::Text>(GameplayNames::kLobbyTimeLeft);

    // The lobby clock starts once the first fade has uncovered the scene.
    EXPECT_TRUE(order[0]->gameObject()->activeSelf()) << "the first actor stands from the start";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(order[i]->gameObject()->activeSelf());
    // The fade image stops taking raycasts when the fade is over, which serves here as the signal
    // that the lobby clock starts.
    ASSERT_TRUE(StepUntil(
        world, [&] { return !c->FadeImage()->raycastTarget; }, 1));
    const double start = engine::Time::timeAsDouble();
    EXPECT_NEAR(start, 0.45 + kFrame, 2.5 * kFrame);

    // Holds the first time each actor is seen active; the count check in the loop keeps later
    // steps from overwriting it.
    std::map<size_t, double> revealed;
    // Seeded with the text already showing, because the loop records only changes and would
    // otherwise miss "Starting in 12s".
    std::vector<TimedText> countdown{{timeLeft->text(), 0.0}};
    // The 13 s limit ends the loop even if the countdown stalls or the lobby never ends; the
    // checks after it then report what is missing.
    while (c->CurrentState() == State::Lobby && engine::Time::timeAsDouble() < start + 13) {
        world.Step();
        const double at = engine::Time::timeAsDouble() - start;
        for (size_t i = 1; i < 4; ++i)
            if (!revealed.count(i) && order[i]->gameObject()->activeSelf()) revealed[i] = at;
        if (timeLeft->text() != countdown.back().text) countdown.push_back({timeLeft->text(), at});
        if (timeLeft->text() == "Starting in 0s") break;
    }
    // Must stop the test on failure: indexing the map below would insert a time of 0 for an actor
    // that never appeared.
    ASSERT_EQ(revealed.size(), 3u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(revealed[i], 3.0 * static_cast<double>(i), 1.5 * kFrame) << "actor " << i;

    std::vector<std::string> expected;
    for (int s = 12; s >= 0; --s)
        expected.push_back(fmt::format("Starting in {0}s", s));
    EXPECT_EQ(Texts(countdown), expected);
    // Entry i shows 12 - i and is due i seconds after the start, so entry 5, "Starting in 7s",
    // comes at 5 s. The seeded first entry has no measured time, and the last one is checked on
    // its own.
    for (size_t i = 1; i + 1 < countdown.size(); ++i)
        EXPECT_NEAR(countdown[i].t, static_cast<double>(i), 1.5 * kFrame) << countdown[i].text;
    EXPECT_NEAR(countdown.back().t, 12.0, 1.5 * kFrame);
}

// Plays one full match without input, then reads it back from the trace. The end comes at about
// 13.35 + 60.9 + 120 = 194.25 s, and the result 3.45 s later at 197.7 s, so 200 s also covers the
// last fade. A longer phase needs a longer run.
TEST(GameplayTimeline, TheHiderSideHidesForAMinuteThenTheHunterComesAndTheClockRunsOut) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    KVX_AdIDs::idleAdTime = kNoAdBreak;
    auto* c = LoadGamePlay(world);
    // Has to come after loading and before the first step, or the exact sequences below would
    // begin with the scene's own texts.
    trace.Clear();  // the texts as authored
    PhaseLog log = PlayToTheEnd(world, c, 200);

    EXPECT_EQ(log.phases,
              (std::vector<State>{State::Lobby, State::HiderHiding, State::Match, State::Complete}));
    // A phase that was never entered gives an empty set here, which equals neither expected value,
    // so the check still fails.
    EXPECT_EQ(log.breakAllowed[State::Lobby], std::set<bool>{false});
    EXPECT_EQ(log.breakAllowed[State::HiderHiding], std::set<bool>{true});
    EXPECT_EQ(log.breakAllowed[State::Match], std::set<bool>{true});
    EXPECT_EQ(log.breakAllowed[State::Complete], std::set<bool>{false});
    EXPECT_FALSE(c->LocalPlayerIsHunter());

    // Between the hunter's arrival and the end, one line for each hider it catches.
    auto messages = TextsOf(trace, GameplayNames::kMessageText);
    const std::vector<std::string> lines = Texts(messages);
    // Guards the fixed indexes and back() below: two opening lines and the closing one must exist.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Hunter is coming in 60! Hide");
    EXPECT_EQ(lines[1], "Hunter is Here !");
    EXPECT_EQ(lines.back(), "Game ended");
    // Covers only the lines between the first two and the last; with nobody caught there are none
    // and the loop does nothing.
    for (size_t i = 2; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].ends_with(" is Down")) << lines[i];
    // Two opening lines, one closing line and at most two catches make five. A third catch would
    // leave none of the three hiders in play and end the match early, so the timings below, which
    // need the full 120 s, would not hold.
    ASSERT_LT(lines.size(), 6u) << "two or fewer caught: the clock runs out";
    std::vector<std::string> header;
    // Unlike the match clock, this countdown does show zero: 61 texts, then 120 clock texts and
    // the outcome, 182 in all.
    for (int s = 60; s >= 0; --s)
        header.push_back(fmt::format("Hide (0:{0:02})", s));
    // The loop writes 60 seconds as "Hide (0:60)", while the label rolls over to a full minute.
    header.front() = "Hide (1:00)";
    for (const auto& t : MatchClockTexts(120))
        header.push_back(t);
    header.push_back("VICTORY");
    auto timer = TextsOf(trace, GameplayNames::kTimerText);
    EXPECT_EQ(Texts(timer), header);
    EXPECT_EQ(Texts(TextsOf(trace, GameplayNames::kResultText)), std::vector<std::string>{"Hiders Won!"});

    // Fades of 0.45 s of real time frame every change of set-up.
    const double hiding = TimeOf(messages, "Hunter is coming in 60! Hide");
    const double here = TimeOf(messages, "Hunter is Here !");
    const double ended = TimeOf(messages, "Game ended");
    // First fade, lobby countdown, fade to black and fade back in: 13.35 s. The tolerance is wider
    // than elsewhere because the sum spans several stages, each ending on a whole frame.
    EXPECT_NEAR(hiding, 0.45 + 12 + 0.45 + 0.45, 6 * kFrame);
    // The 0.9 s is one fade out and one fade in, which come after the hiding time and do not
    // shorten it.
    EXPECT_NEAR(here - hiding, 60 + 0.9, 4 * kFrame);
    EXPECT_NEAR(ended - here, 120, 2 * kFrame);
    EXPECT_NEAR(TimeOf(TextsOf(trace, GameplayNames::kResultText), "Hiders Won!") - ended, 3 + 0.45,
                3 * kFrame);
    // Zero is reached before the two fades, so it shows 0.9 s ahead of the hunter's message.
    EXPECT_NEAR(TimeOf(timer, "Hide (0:00)"), here - 0.9, 3 * kFrame);

    // The AI hunter stays away until the hiding time is over, and is released behind black.
    auto hunterOn = Switched(trace, GameplayNames::kHunterAi, true);
    ASSERT_EQ(hunterOn.size(), 1u);
    // One fade before the message is the moment between fading out and fading in, when the screen
    // is black.
    EXPECT_NEAR(hunterOn[0], here - 0.45, 3 * kFrame);
    EXPECT_FALSE(Comp<HunterBrain>(GameplayNames::kHunterAi)->startHunting)
        << "cleared by the end of the match";
    auto hiderOn = Switched(trace, GameplayNames::kPlayerHider, true);
    ASSERT_EQ(hiderOn.size(), 1u);
    EXPECT_NEAR(hiderOn[0], hiding - 0.45, 3 * kFrame);
    EXPECT_TRUE(Switched(trace, GameplayNames::kPlayerHunter, true).empty());
    // Counts the plays of the clip, as each comparison adds 0 or 1; a second play would fail as
    // surely as none.
    int sting = 0;
    for (const auto& e : trace.Events("sound"))
        sting += e["clip"] == "huntersComing";
    EXPECT_EQ(sting, 1);

    auto* camera = Comp<ThirdPersonCamera>(GameplayNames::kMainCamera);
    EXPECT_TRUE(camera->enabled);
    EXPECT_FALSE(camera->IsFirstPersonMode());
    EXPECT_EQ(camera->target,
              Obj(GameplayNames::kPlayerHider)->GetComponent<CameraRefrences>()->cameraTarget);
    EXPECT_TRUE(Obj(GameplayNames::kFinalScreen)->activeSelf());
    EXPECT_EQ(c->FadeImage()->color().a, 0.0f);
    EXPECT_TRUE(world.Log().Errors().empty());
}

// The same match from the other side. The player hunter gets no input and so catches nobody, which
// makes the message list exact and leaves the win to the hiders.
TEST(GameplayTimeline, TheHunterSideWaitsTenSecondsThenHuntsThreeHidersUntilTheClockRunsOut) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    // Chosen before the scene is loaded. The hider test above sets no mode and expects to get the
    // hider side.
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hunter);
    KVX_AdIDs::idleAdTime = kNoAdBreak;
    auto* c = LoadGamePlay(world);
    trace.Clear();  // the texts as authored
    auto* hunter = Comp<PlayerHunterController>(GameplayNames::kPlayerHunter);

    // In the waiting room, before the fade-in, the player hunter can already shoot.
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HunterWaiting; }, 14));
    // These checks run on the very step that enters the waiting phase, while the image is still
    // almost opaque; stepping first would let the fade-in begin.
    EXPECT_TRUE(hunter->IsCombatEnabled());
    EXPECT_TRUE(Obj(GameplayNames::kPlayerHunter)->activeSelf());
    EXPECT_GT(c->FadeImage()->color().a, 0.9f);
    auto* waiting = Obj(GameplayNames::kWaitingRoom)->transform();
    EXPECT_NEAR(Obj(GameplayNames::kPlayerHunter)->transform()->position().y, waiting->position().y + 0.64f,
                1e-4f);
    EXPECT_NEAR(Obj(GameplayNames::kPlayerHunter)->transform()->position().x, waiting->position().x, 1e-4f);
    EXPECT_FALSE(Obj(GameplayNames::kHintButton)->activeSelf());
    // The role is checked one step later than combat, which is already on when the phase begins.
    world.Step();
    EXPECT_TRUE(hunter->IsRoleActive());

    // The lobby is already over, so the log starts at the waiting phase. What remains is 10.9 s of
    // waiting, 120 s of hunting, and 3.45 s to the result, about 134 s plus fades, within the 140
    // s played.
    PhaseLog log = PlayToTheEnd(world, c, 140);
    EXPECT_EQ(log.phases, (std::vector<State>{State::HunterWaiting, State::Match, State::Complete}));
    EXPECT_EQ(log.breakAllowed[State::HunterWaiting], std::set<bool>{true});
    EXPECT_TRUE(c->LocalPlayerIsHunter());

    auto messages = TextsOf(trace, GameplayNames::kMessageText);
    EXPECT_EQ(Texts(messages),
              (std::vector<std::string>{"Wait till Opponents hide", "Start hunting", "Game ended"}));
    std::vector<std::string> header;
    // Stops at 1: this countdown shows no zero, and the next text in the header is "02:00".
    for (int s = 10; s >= 1; --s)
        header.push_back(fmt::format("Hunting starts in {0}s", s));
    for (const auto& t : MatchClockTexts(120))
        header.push_back(t);
    // The header speaks for the local player and the result text for the winning side, so the same
    // "Hiders Won!" goes with VICTORY in the hider test and DEFEAT here.
    header.push_back("DEFEAT");
    auto timer = TextsOf(trace, GameplayNames::kTimerText);
    EXPECT_EQ(Texts(timer), header);
    EXPECT_EQ(Texts(TextsOf(trace, GameplayNames::kResultText)), std::vector<std::string>{"Hiders Won!"});
    const double wait = TimeOf(messages, "Wait till Opponents hide");
    const double hunt = TimeOf(messages, "Start hunting");
    EXPECT_NEAR(hunt - wait, 10 + 0.9, 4 * kFrame);
    EXPECT_NEAR(TimeOf(messages, "Game ended") - hunt, 120, 2 * kFrame);

    // Teleported to the arena pose; the AI hunter never appears; the hint came with the hunt.
    auto* zone = Obj("Hunter Zone")->transform();
    // Standing still since: its locomotion only settles it on the floor by the controller's skin.
    const engine::Vector3 off = Obj(GameplayNames::kPlayerHunter)->transform()->position() - zone->position();
    // Height is left out of this check and gets its own, looser one, because settling on the floor
    // moves the hunter only vertically.
    EXPECT_NEAR(engine::Vector2(off.x, off.z).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(off.y, 0.0f, 0.05f);
    EXPECT_TRUE(Switched(trace, GameplayNames::kHunterAi, true).empty());
    EXPECT_TRUE(Switched(trace, GameplayNames::kPlayerHider, true).empty());
    auto hintOn = Switched(trace, GameplayNames::kHintButton, true);
    ASSERT_EQ(hintOn.size(), 1u);
    // Switched on behind black, one fade before the "Start hunting" message.
    EXPECT_NEAR(hintOn[0], hunt - 0.45, 3 * kFrame);
    EXPECT_FALSE(hunter->IsCombatEnabled()) << "switched off by the end of the match";
    EXPECT_TRUE(world.Log().Errors().empty());
}

// Runs the roster once for each side. The expected hider figures are listed in card order, so the
// player comes first when hiding and is absent from the list when hunting.
TEST(GameplayTimeline, TheHeaderShowsTheRosterWithTheHunterApart) {
    struct Case {
        PlayerProfile::GameMode mode;
        const char* hunterFigure;
        std::vector<std::string> hiderFigures;
    };
    for (const auto& k :
         {Case{
              PlayerProfile::GameMode::Hider, "Decision Hands", {"Player", "Decision Sit", "Decision Stand"}},
          Case{PlayerProfile::GameMode::Hunter,
               "Player",
               {"Decision Hands", "Decision Sit", "Decision Stand"}}}) {
        GameHooks hooks;
        TestWorld world;
        PlayerProfile::SetSelectedMode(k.mode);
        PlayerProfile::SetPlayerName("Robin");
        auto* c = LoadGamePlay(world, QuickMatch);
        // The hunter's figure and the cards are read only after the lobby has ended.
        ASSERT_TRUE(StepUntil(
            world, [&] { return c->CurrentState() != State::Lobby; }, 5));
        ASSERT_NE(c->SelectedHunterActor(), nullptr);
        EXPECT_EQ(c->SelectedHunterActor()->gameObject()->name(), k.hunterFigure);
        // Turns a figure into the name expected on its card: the player's figure stands for the
        // profile name set above, and any other name is read from the figure in the scene, so
        // renaming an opponent there needs no change here.
        auto name = [](std::string figure) {
            return figure == "Player" ? std::string("Robin")
                                      : Shown(Obj(GameplayNames::kDecisionCharacters)
                                                  ->transform()
                                                  ->Find(figure)
                                                  ->gameObject());
        };
        EXPECT_EQ(Comp<engine::Text>("Hunter Name")->text(), name(k.hunterFigure));
        const auto& cards = c->HiderCards();
        // Stops the test before cards[0] to cards[2] are read.
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_EQ(cards[0]->name(), GameplayNames::kHiderCard);
        EXPECT_EQ(cards[1]->name(), "Hiders Target 2");
        EXPECT_EQ(cards[2]->name(), "Hiders Target 3");
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(cards[i]->activeSelf());
            EXPECT_EQ(cards[i]->transform()->parent(), Obj(GameplayNames::kHiderBg)->transform());
            EXPECT_EQ(cards[i]->GetComponentInChildren<engine::Text>(true)->text(), name(k.hiderFigures[i]));
        }
        // Every hider card shows the picture of its figure's lobby card; the player's the stored avatar.
        auto* playerCard =
            k.mode == PlayerProfile::GameMode::Hider ? cards[0].get() : Obj(GameplayNames::kHunterTarget);
        // The player's card is the first hider card on one side and the hunter's own card on the
        // other; both must use the sprite at the stored avatar index.
        EXPECT_EQ(playerCard->GetComponent<engine::Image>()->sprite,
                  content::AvatarSprites()[static_cast<size_t>(PlayerProfile::AvatarIndex())]);
    }
}

// Three hiders are in play on either side: the player and two supporters, or three supporters when
// the player hunts.
TEST(GameplaySupporters, TheHiderSideGetsTwoAndTheHunterSideThreeEachWithAWhistle) {
    struct Case {
        PlayerProfile::GameMode mode;
        size_t supporters;
        int inPlay;
    };
    for (auto k : {Case{PlayerProfile::GameMode::Hider, 2, 3}, Case{PlayerProfile::GameMode::Hunter, 3, 3}}) {
        // A set of name sets, so the order within a pick does not matter and seeds that give the
        // same pick count once.
        std::set<std::set<std::string>> picks;
        // The six seeds together must produce all three possible pairs. With an even draw, six
        // seeds miss at least one pair about one time in four, so a change in how random numbers
        // are consumed can fail this test although the draw is still fair; other seeds may then be
        // needed.
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            GameHooks hooks;
            TestWorld world(kFrame, seed);
            PlayerProfile::SetSelectedMode(k.mode);
            auto* c = LoadGamePlay(world, QuickMatch);
            // Checked anew in every pass, so it also shows that no count is carried over from the
            // world before.
            EXPECT_EQ(HiderTarget::RemainingActiveCount(), 0) << "nobody is in play in the lobby";
            ASSERT_TRUE(StepUntil(
                world, [&] { return c->CurrentState() == State::Match; }, 10));
            const auto& active = c->ActiveSupporters();
            ASSERT_EQ(active.size(), k.supporters);
            std::set<std::string> names;
            for (const auto& s : active) {
                EXPECT_TRUE(s->activeSelf());
                EXPECT_EQ(s->transform()->parent(), Obj(GameplayNames::kHiderSupporters)->transform());
                EXPECT_EQ(s->GetComponents<HiderWhistleEmitter>().size(), 1u);
                names.insert(s->name());
            }
            // Counts the active children of the whole group, not just the chosen ones, so a
            // supporter left visible by mistake is noticed.
            int shown = 0;
            auto* group = Obj(GameplayNames::kHiderSupporters)->transform();
            for (int i = 0; i < group->childCount(); ++i)
                shown += group->GetChild(i)->gameObject()->activeSelf();
            EXPECT_EQ(shown, static_cast<int>(k.supporters)) << "the others stay hidden";
            EXPECT_EQ(HiderTarget::RemainingActiveCount(), k.inPlay);
            picks.insert(names);
            EXPECT_TRUE(world.Log().Errors().empty());
        }
        // Only this side leaves a choice; with three supporters out of three there is a single
        // possible set.
        if (k.supporters == 2) {
            // A plain draw of two of the three, whichever slot the AI hunter plays.
            EXPECT_EQ(picks, (std::set<std::set<std::string>>{{"Hider Sit", "Hider Stand"},
                                                              {"Hider Hands", "Hider Sit"},
                                                              {"Hider Hands", "Hider Stand"}}));
        }
    }
}

// Uses a small built fixture so that the number of usable supporters can be set. A shortage must
// log exactly one error with the requested and found counts, then let the match run with the
// supporters found.
TEST(GameplaySupporters, TooFewCandidatesLogTheRequestAndTheMatchGoesOnWithThoseThereAre) {
    struct Case {
        PlayerProfile::GameMode mode;
        std::vector<std::string> withTarget;
        std::string error;
    };
    const std::vector<Case> cases = {
        {PlayerProfile::GameMode::Hunter,
         {"Hider Sit"},
         "GamePlay requested 3 Hider Supporters but only found 1 valid HiderTarget objects."},
        {PlayerProfile::GameMode::Hider,
         {"Hider Sit"},
         "GamePlay requested 2 Hider Supporters but only found 1 valid HiderTarget objects."},
        {PlayerProfile::GameMode::Hunter,
         {},
         "GamePlay requested 3 Hider Supporters but only found 0 valid HiderTarget objects."},
    };
    for (const auto& k : cases) {
        GameHooks hooks;
        TraceRecorder trace;
        TestWorld world;
        PlayerProfile::SetSelectedMode(k.mode);
        MatchFixture fixture;
        fixture.supporters = k.withTarget;
        fixture.plainSupporters = {"Hider Hands", "Hider Stand"};
        auto c = world.Build(fixture);
        // Either phase ends the wait, because with no hiders the match is complete by the time the
        // first of the two can be seen.
        ASSERT_TRUE(StepUntil(
            world, [&] { return c->CurrentState() == State::Match || c->CurrentState() == State::Complete; },
            10));
        EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{k.error});
        EXPECT_EQ(c->ActiveSupporters().size(), k.withTarget.size());
        EXPECT_FALSE(Obj("Hider Hands")->activeSelf()) << "a child without a HiderTarget is never played";
        if (k.withTarget.empty()) {
            // Nobody in play when the clock starts: the hunters win at once and the clock never shows.
            EXPECT_EQ(c->CurrentState(), State::Complete);
            // The trace is not cleared in this test, so the search for a colon covers every header
            // text since the world was built. Both clock formats contain one, while "Hunting
            // starts in 10s" does not.
            EXPECT_EQ(Texts(TextsOf(trace, GameplayNames::kTimerText)).back(), "VICTORY");
            for (const auto& t : Texts(TextsOf(trace, GameplayNames::kTimerText)))
                EXPECT_EQ(t.find(':'), std::string::npos) << t;
            // The result text follows the end of the match after a pause and a fade, 3.45 s in the
            // full matches above, so it is read only after 4 s.
            world.Advance(4);
            EXPECT_EQ(Shown(Obj(GameplayNames::kResultText)), "Hunters Won!");
        }
    }
}
