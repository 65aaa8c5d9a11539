// Knock-downs, the End Game panel, the end of the match and the final screen, on the real
// "GamePlay" scene with short timings.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Lifetime.h"
#include "engine/prefs/Prefs.h"
#include "game/ai/HunterProjectile.h"
#include "game/flow/GameplayNames.h"
#include "game/frontend/ReviewManagerScript.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace match_test;
using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

// One step of the world, also used as slack where a change may show up a few frames after its
// time.
constexpr float kFrame = 1.0f / 60.0f;
const Color kRed(1, 0, 0, 1);

// The name sits in a Text below the card, while the tint read by CardColor belongs to the card's
// own Image.
std::string CardText(GameObject* card) {
    return card->GetComponentInChildren<engine::Text>(true)->text();
}
Color CardColor(GameObject* card) {
    return card->GetComponent<engine::Image>()->color();
}

// Both the set and the figure directly below it must exist, as neither result is checked before
// use.
GameObject* Figure(const char* set, const char* name) {
    return Obj(set)->transform()->Find(name)->gameObject();
}

// The picture on the lobby card of a figure's AI slot ("Hands", "Sit", "Stand").
std::shared_ptr<engine::Sprite> LobbyPicture(const std::string& slot) {
    auto* card = Obj("Card " + slot);
    return GameplaySceneBinding::FindDescendant(card->transform(), "Avatar")
        ->GetComponent<engine::Image>()
        ->sprite;
}

std::shared_ptr<engine::Sprite> StoredAvatar() {
    // The stored index must lie within the array; the tests here leave it at its default.
    return content::AvatarSprites()[static_cast<size_t>(PlayerProfile::AvatarIndex())];
}

// Counts the trace events of one kind whose field has the given value. Events that lack the field
// are passed over, since reading a missing key of a constant JSON object is not allowed.
int Count(const TraceRecorder& trace, const std::string& ev, const std::string& field,
          const std::string& value) {
    int n = 0;
    for (const auto& e : trace.Events(ev))
        n += e.contains(field) && e[field] == value;
    return n;
}

// Loads the scene for one side and steps until the match itself runs, so that tests begin with the
// hiders and cards in place. A failure is reported with EXPECT because ASSERT can't be used in a
// function that returns a value.
GameplaySequenceController* StartMatch(TestWorld& world, PlayerProfile::GameMode side, float clock = 10) {
    // Stored before the load, so that the scene comes up with this side chosen.
    PlayerProfile::SetSelectedMode(side);
    auto* c = LoadGamePlay(world, [clock](GameplaySequenceController& g) {
        QuickMatch(g);
        // Set after QuickMatch so that the caller's clock wins over any duration chosen there.
        // Tests that must not run into the end by time pass 60.
        g.matchDuration = clock;
    });
    EXPECT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 10));
    return c;
}

// On the hider side the AI hunter is the "Hands" figure. Two of the three AI hiders are drawn;
// each plays its own slot, but for a "Hands" hider, which plays the slot left out of the draw.
struct HiderSideDraw {
    // Names of the supporter objects in play, kept as a set because the order of the draw doesn't
    // matter.
    std::set<std::string> drawn;
    std::map<std::string, std::string> plays;  // drawn hider -> the slot it plays
};
// In the second row Hands and Sit are drawn, which leaves Stand out; as the AI hunter already
// stands for Hands, that hider plays Stand. When Hands isn't drawn, as in the first row, each
// hider plays itself.
const std::vector<HiderSideDraw> kHiderSideDraws = {
    {{"Hider Sit", "Hider Stand"}, {{"Hider Sit", "Sit"}, {"Hider Stand", "Stand"}}},
    {{"Hider Hands", "Hider Sit"}, {{"Hider Hands", "Stand"}, {"Hider Sit", "Sit"}}},
    {{"Hider Hands", "Hider Stand"}, {{"Hider Hands", "Sit"}, {"Hider Stand", "Stand"}}},
};
// The hider-side header cards: the player, "Sit" and "Stand".
const std::map<std::string, size_t> kCardOfSlot = {{"Sit", 1}, {"Stand", 2}};
// Enough seeds for every pair to be drawn at least once.
constexpr uint32_t kDrawSeeds = 6;

// Finds the table row for the supporters now in play. An unlisted pair gives null, which callers
// must check; a found row belongs to the constant table and stays valid.
const HiderSideDraw* DrawOf(const GameplaySequenceController& c) {
    std::set<std::string> drawn;
    for (const auto& s : c.ActiveSupporters())
        drawn.insert(s->name());
    for (const auto& d : kHiderSideDraws)
        if (d.drawn == drawn) return &d;
    return nullptr;
}

}  // namespace

// The three sets name their figures differently, as Robot, Decision and Hider, but the slot word
// at the end ties them together and all must show one name.
TEST(GameplayKnockDown, SupportersCarryTheNamesOfTheirRosterSlots) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        GameHooks hooks;
        TestWorld world(kFrame, seed);
        LoadGamePlay(world);
        for (const char* slot : {"Hands", "Sit", "Stand"}) {
            const std::string name =
                Shown(Figure(GameplayNames::kLobbyCharacters, (std::string("Robot ") + slot).c_str()));
            EXPECT_EQ(
                Shown(Figure(GameplayNames::kDecisionCharacters, (std::string("Decision ") + slot).c_str())),
                name);
            EXPECT_EQ(Shown(Figure(GameplayNames::kHiderSupporters, (std::string("Hider ") + slot).c_str())),
                      name)
                << slot;
        }
    }
}

// No frame runs between the catches, so the AI hunter can't catch anyone meanwhile and upset the
// count of those in play.
TEST(GameplayKnockDown, ACaughtAiHiderIsAnnouncedAndItsHeaderCardTurnsRed) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        GameHooks hooks;
        TestWorld world(kFrame, seed);
        auto* c = StartMatch(world, PlayerProfile::GameMode::Hider, 60);
        const auto cards = c->HiderCards();
        int inPlay = HiderTarget::RemainingActiveCount();
        for (const auto& supporter : c->ActiveSupporters()) {
            // Read before the catch, so the message and the card are compared with the name the
            // hider had while in play.
            const std::string name = Shown(supporter.get());
            supporter->GetComponent<HiderTarget>()->Catch();
            EXPECT_EQ(HiderTarget::RemainingActiveCount(), --inPlay);
            EXPECT_TRUE(Obj(GameplayNames::kMessageText)->activeSelf());
            EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), name + " is Down");
            // Every drawn hider has a card of its own, the one in the hunter's slot included.
            bool carded = false;
            // Looks through all the cards instead of trusting an index, since it depends on the
            // draw which card belongs to this hider.
            for (const auto& card : cards) {
                const bool mine = CardText(card.get()) == name;
                carded |= mine;
                if (mine) {
                    EXPECT_EQ(CardColor(card.get()), kRed) << name;
                }
            }
            EXPECT_TRUE(carded) << supporter->name();
        }
        EXPECT_EQ(CardColor(cards[0].get()), Color::white()) << "the player's card stays";
        // Catching AI hiders doesn't open the panel; that is kept for the player's own hider.
        EXPECT_FALSE(Obj(GameplayNames::kEndGame)->activeSelf());
    }
}

// Checks the second way of finding a card. The first goes by name; when that fails, the slot
// decides, and card 0 must be left out of it.
TEST(GameplayKnockDown, AnAiHiderKnownToNoCardReddensTheCardOfTheSlotItPlaysAndNeverThePlayers) {
    std::set<std::set<std::string>> seen;
    for (uint32_t seed = 1; seed <= kDrawSeeds; ++seed) {
        // A new world for each of the two drawn hiders, so that each is caught while all the cards
        // are still white.
        for (size_t pick = 0; pick < 2; ++pick) {
            GameHooks hooks;
            TestWorld world(kFrame, seed);
            auto* c = StartMatch(world, PlayerProfile::GameMode::Hider, 60);
            const HiderSideDraw* draw = DrawOf(*c);
            ASSERT_NE(draw, nullptr) << "seed " << seed;
            seen.insert(draw->drawn);
            GameObject* hider = c->ActiveSupporters()[pick].get();
            // For example, with Hands and Sit drawn, Hider Hands plays Stand, and Stand has card
            // 2.
            const size_t card = kCardOfSlot.at(draw->plays.at(hider->name()));
            // A name that no card carries, so the search by name must fail. It is changed before
            // the catch because the message and the card are settled during it.
            hider->GetComponentInChildren<engine::RichText>(true)->SetText("Nobody");
            hider->GetComponent<HiderTarget>()->Catch();
            EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), "Nobody is Down");
            const auto& cards = c->HiderCards();
            for (size_t i = 0; i < cards.size(); ++i)
                EXPECT_EQ(CardColor(cards[i].get()), i == card ? kRed : Color::white())
                    << "seed " << seed << ", " << hider->name() << ", card " << i;
        }
    }
    // Without this check the seeds might miss the pairs that include Hands, and the exchange of
    // slots would go untested.
    EXPECT_EQ(seen.size(), kHiderSideDraws.size()) << "every pair is drawn by one of the seeds";
}

// Walks the player's way out of a lost match: caught, panel open, button pressed, end running,
// result shown.
TEST(GameplayKnockDown, TheCaughtPlayerHiderGetsTheEndGamePanelWhoseButtonsEndTheMatchAtOnce) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    PlayerProfile::SetPlayerName("Sam");
    auto* c = StartMatch(world, PlayerProfile::GameMode::Hider, 60);
    // Asked for too early, the call must do nothing; otherwise a stray click could end a match the
    // player is still in.
    c->FinishCaughtPlayerMatch();
    EXPECT_EQ(c->CurrentState(), State::Match) << "nothing while the player hider is free";
    EXPECT_TRUE(Obj(GameplayNames::kEmotesButton)->activeSelf());
    // Drops what was recorded during the start, so the panel sound counted below belongs to this
    // catch.
    trace.Clear();

    Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
    EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), "Sam is Down");
    EXPECT_TRUE(Obj(GameplayNames::kEndGame)->activeSelf());
    EXPECT_EQ(Count(trace, "sound", "clip", "panelOpen"), 1);
    EXPECT_EQ(CardColor(c->HiderCards()[0].get()), kRed);
    EXPECT_EQ(CardColor(c->HiderCards()[1].get()), Color::white());
    world.Step();
    EXPECT_FALSE(Obj(GameplayNames::kEmotesButton)->activeSelf()) << "within one frame of the catch";

    Comp<engine::Button>("End Match Button")->onClick.Invoke();
    EXPECT_EQ(c->CurrentState(), State::Complete);
    EXPECT_FALSE(Obj(GameplayNames::kEndGame)->activeSelf());
    EXPECT_EQ(TimerText(), "DEFEAT");
    // The end replaces the knock-down message in the same call, before another frame runs.
    EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), "Game ended");
    EXPECT_FALSE(c->CanShowCommercialBreak());
    // The result text is written when the final screen comes up, about three seconds after the
    // end; the rest is slack.
    world.Advance(3 + 0.05f + 3 * kFrame);
    EXPECT_EQ(Shown(Obj(GameplayNames::kResultText)), "Hunters Won!");
}

TEST(GameplayKnockDown, TheEndGamePanelIgnoresThePlayerHunter) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world, PlayerProfile::GameMode::Hunter, 60);
    // On this side the player's hider object takes no part, so marking it as caught must not give
    // the button's handler a reason to end the match.
    Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();  // not in play on this side
    c->FinishCaughtPlayerMatch();
    EXPECT_EQ(c->CurrentState(), State::Match);
}

// Several things can ask for the end: a button, a started routine and the clock. The first one
// decides the result, and later ones must not add texts, cards or finished games.
TEST(GameplayEnd, TheEndRunsOnceAndTheClockNoLongerWritesTheHeader) {
    GameHooks hooks;
    TraceRecorder trace;
    TestWorld world;
    auto* c = StartMatch(world, PlayerProfile::GameMode::Hider, 10);
    Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
    // Cleared after the catch, so that the counts below cover only what the end itself writes and
    // not the seconds the clock wrote before.
    trace.Clear();
    auto* button = Comp<engine::Button>("End Match Button");
    button->onClick.Invoke();
    button->onClick.Invoke();
    // Started by hand with arguments of its own, yet the header must keep the outcome of the first
    // request.
    c->StartRoutine(c->EndMatch(true, false));
    ASSERT_EQ(TimerText(), "DEFEAT");
    // The clock goes on to its own end, which finds the end already running.
    world.Advance(12);
    EXPECT_EQ(Count(trace, "text", "text", "Game ended"), 1);
    EXPECT_EQ(Count(trace, "text", "obj", GameplayNames::kResultText), 1);
    EXPECT_EQ(Count(trace, "text", "obj", GameplayNames::kTimerText), 1) << "only DEFEAT";
    EXPECT_EQ(TimerText(), "DEFEAT");
    EXPECT_EQ(Shown(Obj(GameplayNames::kResultText)), "Hunters Won!");
    // The AI hunter is the single winner. An end that ran twice could leave a second card here.
    EXPECT_EQ(Obj(GameplayNames::kAvatarHolder)->transform()->childCount(), 1);
    // This count is kept in the preferences, so ending twice would also be remembered beyond the
    // match.
    EXPECT_EQ(engine::Prefs::GetInt(ReviewManagerScript::GamesFinishedKey), 1);
    std::vector<bool> finalScreen;
    for (const auto& e : trace.Events("active"))
        if (e["obj"] == GameplayNames::kFinalScreen) finalScreen.push_back(e["on"]);
    // Switched on once and not off again, which the object's state at the end could not prove.
    EXPECT_EQ(finalScreen, std::vector<bool>{true});
}

// Here the clock ends the match, and everyone is caught afterwards. The message, panel and cards
// must stay as the end left them.
TEST(GameplayEnd, KnockDownsOnceTheEndHasStartedChangeNothing) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world, PlayerProfile::GameMode::Hider, 10);
    // One second more than the match clock, as the clock starts at about the time StartMatch
    // returns.
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Complete; }, 11));
    const std::string message = Shown(Obj(GameplayNames::kMessageText));
    // The hunter may have caught some before the end: their cards are red, the others white.
    std::vector<Color> cardsAtTheEnd;
    for (const auto& card : c->HiderCards())
        cardsAtTheEnd.push_back(CardColor(card.get()));
    for (const auto& s : c->ActiveSupporters())
        s->GetComponent<HiderTarget>()->Catch();
    Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
    EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), message);
    EXPECT_EQ(message, "Game ended");
    EXPECT_FALSE(Obj(GameplayNames::kEndGame)->activeSelf());
    ASSERT_EQ(c->HiderCards().size(), cardsAtTheEnd.size());
    for (size_t i = 0; i < cardsAtTheEnd.size(); ++i)
        EXPECT_EQ(CardColor(c->HiderCards()[i].get()), cardsAtTheEnd[i]) << "card " << i;
}

TEST(GameplayEnd, TheEndStopsTheHuntersClearsTheControlsAndRemovesShotsInFlight) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world, PlayerProfile::GameMode::Hunter, 60);
    // One bullet active and one switched off: clearing up has to reach both, so a search that
    // skips inactive objects would not do.
    engine::Ref<GameObject> flying = GameObject::Create("Hunter Bullet");
    flying->AddComponent<HunterProjectile>();
    engine::Ref<GameObject> parked = GameObject::Create("Parked Bullet");
    parked->AddComponent<HunterProjectile>();
    parked->SetActive(false);
    // Makes the later check mean something: a button that was hidden all along would pass it too.
    ASSERT_TRUE(Obj(GameplayNames::kHintButton)->activeSelf());
    for (const auto& s : c->ActiveSupporters())
        s->GetComponent<HiderTarget>()->Catch();
    // With the last hider caught, the match is over by the end of this frame. The bullets may need
    // one more to be gone.
    world.Step();
    EXPECT_EQ(c->CurrentState(), State::Complete);
    world.Step();
    EXPECT_FALSE(flying);
    EXPECT_FALSE(parked);
    EXPECT_EQ(TimerText(), "VICTORY");
    EXPECT_FALSE(Comp<PlayerHunterController>(GameplayNames::kPlayerHunter)->IsCombatEnabled());
    for (const char* hidden :
         {GameplayNames::kShootButton, GameplayNames::kShootButtonRight, GameplayNames::kShootCursor,
          GameplayNames::kHintButton, GameplayNames::kIndicatorLimit, engine::VirtualInput::kPanelName})
        EXPECT_FALSE(Obj(hidden)->activeSelf()) << hidden;
}

// Each case plays a match to its end in its own way, then checks the header, the result and the
// winners' cards, and last that the rest of the canvas is hidden and the fade lifts.
TEST(GameplayFinalScreen, ShowsTheWinningSideAndTheWinnersCards) {
    struct Case {
        const char* what;
        PlayerProfile::GameMode side;
        std::function<void(GameplaySequenceController&)> play;  // until the end has started
        // The header speaks to the player and the result names the winning side, so the hunter
        // side running out of time shows DEFEAT together with Hiders Won!
        const char* header;
        const char* result;
        std::vector<std::string> winners;  // "Player" or an AI slot
    };
    auto clockOut = [](GameplaySequenceController&) {};
    auto catchAll = [](GameplaySequenceController& c) {
        for (const auto& s : c.ActiveSupporters())
            s->GetComponent<HiderTarget>()->Catch();
    };
    // One AI hider is caught before the clock runs out, yet the case still expects three winners:
    // a caught hider shares its side's win.
    auto catchOneAi = [](GameplaySequenceController& c) {
        c.ActiveSupporters()[0]->GetComponent<HiderTarget>()->Catch();
    };
    // Reaches the end during the call itself, so the wait for Complete below returns without
    // needing the clock.
    auto endGame = [](GameplaySequenceController&) {
        Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
        Comp<engine::Button>("End Match Button")->onClick.Invoke();
    };
    // The names in the last column follow the order of the cards, player first. On the hider side
    // the hiders' winners are Sit and Stand whichever pair was drawn, since a hider in the slot of
    // Hands plays the one left out.
    const std::vector<Case> cases = {
        {"hider side, clock out",
         PlayerProfile::GameMode::Hider,
         catchOneAi,
         "VICTORY",
         "Hiders Won!",
         {"Player", "Sit", "Stand"}},
        {"hider side, End Game",
         PlayerProfile::GameMode::Hider,
         endGame,
         "DEFEAT",
         "Hunters Won!",
         {"Hands"}},
        {"hunter side, all caught",
         PlayerProfile::GameMode::Hunter,
         catchAll,
         "VICTORY",
         "Hunters Won!",
         {"Player"}},
        {"hunter side, clock out",
         PlayerProfile::GameMode::Hunter,
         clockOut,
         "DEFEAT",
         "Hiders Won!",
         {"Hands", "Sit", "Stand"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        GameHooks hooks;
        TraceRecorder trace;
        TestWorld world;
        PlayerProfile::SetPlayerName("Alex");
        auto* c = StartMatch(world, k.side, 10);
        k.play(*c);
        ASSERT_TRUE(StepUntil(
            world, [&] { return c->CurrentState() == State::Complete; }, 11));
        EXPECT_EQ(TimerText(), k.header);
        ASSERT_TRUE(StepUntil(
            world, [] { return Obj(GameplayNames::kFinalScreen)->activeSelf(); }, 3 + 0.05f + 3 * kFrame));
        EXPECT_EQ(Shown(Obj(GameplayNames::kResultText)), k.result);

        auto* holder = Obj(GameplayNames::kAvatarHolder)->transform();
        ASSERT_EQ(holder->childCount(), static_cast<int>(k.winners.size()));
        for (int i = 0; i < holder->childCount(); ++i) {
            GameObject* card = holder->GetChild(i)->gameObject();
            // The first card is the authored one and the others are numbered from two: index 1
            // gives Avatartarget 2, index 2 gives Avatartarget 3.
            EXPECT_EQ(card->name(), i == 0 ? std::string(GameplayNames::kFinalAvatar)
                                           : "Avatartarget " + std::to_string(i + 1));
            EXPECT_TRUE(card->activeSelf());
            const std::string& w = k.winners[static_cast<size_t>(i)];
            auto* name = GameplaySceneBinding::FindDescendant(card->transform(), GameplayNames::kAvatarName)
                             ->gameObject();
            if (w == "Player") {
                EXPECT_EQ(Shown(name), "Alex");
                EXPECT_EQ(card->GetComponent<engine::Image>()->sprite, StoredAvatar());
            } else {
                EXPECT_EQ(Shown(name),
                          Shown(Figure(GameplayNames::kDecisionCharacters, ("Decision " + w).c_str())))
                    << w;
                // The picture must be the one from the lobby, so an AI actor keeps its face from
                // the first screen to the last.
                EXPECT_EQ(card->GetComponent<engine::Image>()->sprite, LobbyPicture(w)) << w;
            }
        }
        // The final screen alone, with its sound and the rate-us notification; then the fade lifts.
        auto* canvas = Obj("Match Canvas")->transform();
        // The fade and the message are left out of the loop: the fade is still covering the screen
        // at this moment, and the message has its own check below.
        for (int i = 0; i < canvas->childCount(); ++i) {
            GameObject* child = canvas->GetChild(i)->gameObject();
            if (child->name() == GameplayNames::kFade || child->name() == GameplayNames::kMessageText)
                continue;
            EXPECT_EQ(child->activeSelf(), child->name() == GameplayNames::kFinalScreen) << child->name();
        }
        EXPECT_FALSE(Obj(GameplayNames::kMessageText)->activeSelf());
        EXPECT_EQ(engine::Prefs::GetInt(ReviewManagerScript::GamesFinishedKey), 1);
        // At least one, because the End Game panel plays the same clip and that case has it twice.
        EXPECT_GE(Count(trace, "sound", "clip", "panelOpen"), 1);
        EXPECT_EQ(c->FadeImage()->color().a, 1.0f);
        // A quarter second for the overlay to clear, plus slack. Input is blocked until then, so
        // the target flag is checked together with the colour.
        world.Advance(0.25f + 0.05f + 3 * kFrame);
        EXPECT_EQ(c->FadeImage()->color().a, 0.0f);
        EXPECT_FALSE(c->FadeImage()->raycastTarget);
    }
}

TEST(GameplayFinalScreen, APlayersNameWithMarkupShowsAsWrittenEverywhere) {
    // Holds closed and open tags, and a noparse that is not closed, which could swallow or change
    // the text after it if the name were used as markup.
    const std::string name = "<b>Zoe</b> <color=red>x</color> <size=5><noparse>";
    // The two sides show the name in different places: the hunter in a header label of its own,
    // the hider on card 0 and in the knock-down message.
    for (auto side : {PlayerProfile::GameMode::Hider, PlayerProfile::GameMode::Hunter}) {
        GameHooks hooks;
        TestWorld world;
        PlayerProfile::SetPlayerName(name);
        auto* c = StartMatch(world, side, 10);
        EXPECT_EQ(Shown(Figure(GameplayNames::kLobbyCharacters, "Player")), name);
        EXPECT_EQ(Shown(Figure(GameplayNames::kDecisionCharacters, "Player")), name);
        if (side == PlayerProfile::GameMode::Hunter) {
            EXPECT_EQ(Comp<engine::Text>("Hunter Name")->text(), name);
            for (const auto& s : c->ActiveSupporters())
                s->GetComponent<HiderTarget>()->Catch();
        } else {
            EXPECT_EQ(CardText(c->HiderCards()[0].get()), name);
            // The player is caught but doesn't press the End Game button, so the match goes on and
            // the hiders can still win by the clock.
            Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
            EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), name + " is Down");
            EXPECT_EQ(CardColor(c->HiderCards()[0].get()), kRed);
        }
        // The player wins either way: the hunters by catching all, the hiders by the clock.
        ASSERT_TRUE(StepUntil(
            world, [] { return Obj(GameplayNames::kFinalScreen)->activeSelf(); }, 15));
        // The player's card comes first among the winners on both sides.
        auto* card = Obj(GameplayNames::kAvatarHolder)->transform()->GetChild(0);
        EXPECT_EQ(Shown(GameplaySceneBinding::FindDescendant(card, GameplayNames::kAvatarName)->gameObject()),
                  name);
        EXPECT_EQ(TimerText(), "VICTORY");
    }
}

// No two figures may go by the same name, so a hider in the hunter's slot has to take over the
// name and card of the slot that was not drawn.
TEST(GameplaySupporters, AHiderDrawnInTheAiHuntersSlotPlaysTheSlotLeftOut) {
    std::set<std::set<std::string>> seen;
    for (uint32_t seed = 1; seed <= kDrawSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameHooks hooks;
        TestWorld world(kFrame, seed);
        auto* c = StartMatch(world, PlayerProfile::GameMode::Hider, 60);
        const HiderSideDraw* draw = DrawOf(*c);
        ASSERT_NE(draw, nullptr);
        seen.insert(draw->drawn);
        // On this side the Hands figure is the AI hunter, so its name must not turn up among the
        // hiders.
        const std::string hunterName = Shown(Figure(GameplayNames::kDecisionCharacters, "Decision Hands"));
        std::set<std::string> cardTexts;
        for (const auto& card : c->HiderCards())
            cardTexts.insert(CardText(card.get()));
        for (const auto& supporter : c->ActiveSupporters()) {
            const std::string& slot = draw->plays.at(supporter->name());
            const std::string name = Shown(supporter.get());
            EXPECT_EQ(name, Shown(Figure(GameplayNames::kDecisionCharacters, ("Decision " + slot).c_str())))
                << supporter->name();
            EXPECT_NE(name, hunterName) << supporter->name();
            // The texts are kept in a set, so 1 means that some card has this name; it doesn't
            // count the cards.
            EXPECT_EQ(cardTexts.count(name), 1u) << supporter->name();
        }
        // Caught, it is announced under the name of the slot it plays, whose card turns red.
        for (const auto& supporter : c->ActiveSupporters()) {
            const std::string name = Shown(supporter.get());
            // The card is found through the slot played and not the object's name: Hider Hands has
            // no entry of its own in the card table.
            GameObject* card = c->HiderCards()[kCardOfSlot.at(draw->plays.at(supporter->name()))].get();
            EXPECT_EQ(CardText(card), name);
            supporter->GetComponent<HiderTarget>()->Catch();
            EXPECT_EQ(Shown(Obj(GameplayNames::kMessageText)), name + " is Down");
            EXPECT_EQ(CardColor(card), kRed) << name;
        }
    }
    EXPECT_EQ(seen.size(), kHiderSideDraws.size()) << "every pair is drawn by one of the seeds";

    // The player hunts: every slot hides, each as itself.
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world, PlayerProfile::GameMode::Hunter, 60);
    ASSERT_EQ(c->ActiveSupporters().size(), 3u);
    for (const auto& supporter : c->ActiveSupporters()) {
        // Cuts off the prefix, so Hider Sit gives Sit.
        const std::string slot = supporter->name().substr(std::string("Hider ").size());
        EXPECT_EQ(Shown(supporter.get()),
                  Shown(Figure(GameplayNames::kDecisionCharacters, ("Decision " + slot).c_str())))
            << supporter->name();
    }
}
