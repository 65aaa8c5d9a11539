// The match driver binding its scene by name, validating it and building the roster.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/flow/GameplayNames.h"
#include "tests/flow/MatchTestSupport.h"

using namespace match_test;
using engine::GameObject;
using engine::Transform;

namespace {

// Compared with the log as a whole, so it must match the driver's message to the letter, spaces
// included.
constexpr const char* kValidationError =
    "GamePlay sequence could not resolve one or more required GamePlay scene objects. Keep the authored "
    "object "
    "names used by Lobby UI, Decision Characters, Header, Player Hunter, Player Hider, Hunter AI and Hider "
    "Supporters.";

// A missing actor is handed on as a null object, so callers needn't check for it before comparing
// labels.
std::string Label(Transform* actor) {
    return Shown(actor ? actor->gameObject() : nullptr);
}

}  // namespace

// Covers both lookups: FindSceneObject, which searches the scene's roots in order, and
// FindDescendant, which searches below one transform.
TEST(GameplayBinding, SceneLookupsAreTrimmedCaseBlindAndTakeTheFirstInSceneOrder) {
    GameHooks hooks;
    TestWorld world;
    engine::Ref<GameObject> nested, nestedDup, spaced;
    MatchFixture fixture;
    fixture.extra = [&](Transform*) {
        auto* a = GameObject::Create("Lookup A");
        nested = GameObject::Create("Nested", a->transform());
        auto* inner =
            GameObject::Create("Duplicate", nested->transform());  // deeper, but its root comes first
        nestedDup = inner;
        // A root of the same name apart from blanks and case. It lies higher than the first
        // Duplicate but comes later in root order, so it must lose.
        GameObject::Create("  duplicate ");
        spaced = GameObject::Create("  Spaced Name\t");
        // An object whose name is all blanks. Without a check for empty names, a lookup of blanks
        // would trim both sides to nothing and find it.
        GameObject::Create("   ");
        // Switched off to show that the search doesn't skip inactive objects.
        inner->SetActive(false);
    };
    auto c = world.Build(fixture);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FindSceneObject("Spaced Name"), spaced.get());
    EXPECT_EQ(c->FindSceneObject("  SPACED name "), spaced.get());
    EXPECT_EQ(c->FindSceneObject("DUPLICATE"), nestedDup.get())
        << "root order, then depth first; inactive too";
    EXPECT_EQ(c->FindSceneObject(""), nullptr);
    EXPECT_EQ(c->FindSceneObject("   "), nullptr);
    EXPECT_EQ(c->FindSceneObject("Nowhere"), nullptr);

    // Below a root: the root itself first, then depth first in child order.
    EXPECT_EQ(GameplaySceneBinding::FindDescendant(nested->transform(), " nested"), nested->transform());
    auto* root = GameObject::Create("Root");
    auto* left = GameObject::Create("Left", root->transform());
    auto* deep = GameObject::Create("Target", left->transform());
    // A direct child of the root, yet it comes after Left. Depth first reaches the Target inside
    // Left before it; a search level by level would return this one.
    GameObject::Create("target", root->transform());
    EXPECT_EQ(GameplaySceneBinding::FindDescendant(root->transform(), "TARGET "), deep->transform());
    // A null root is allowed and finds nothing.
    EXPECT_EQ(GameplaySceneBinding::FindDescendant(nullptr, "Target"), nullptr);
    EXPECT_EQ(GameplaySceneBinding::FindDescendant(root->transform(), "Missing"), nullptr);
}

// The driver still asks for the exact constants here; it is the scene that spells them
// differently. Validation must therefore rest on the same tolerant lookup as the test above.
TEST(GameplayBinding, RequiredObjectsAreFoundWithBlanksAroundOrInAnotherCase) {
    GameHooks hooks;
    TestWorld world;
    MatchFixture fixture;
    fixture.rename = {{GameplayNames::kHeader, " Header "},
                      {GameplayNames::kLobbyCharacters, "lobby characters"},
                      {GameplayNames::kTimerText, "TIMER TARGET TEXT"},
                      {GameplayNames::kHunterAi, "Hunter AI  "}};
    auto c = world.Build(fixture);
    // Failed validation would switch the driver off and log an error, so these two checks together
    // mean that each renamed object was found.
    EXPECT_TRUE(c->enabled);
    EXPECT_TRUE(world.Log().Errors().empty());
}

// Two objects have two accepted spellings each. Which one was bound can't be asked directly, so
// the test looks at which object the driver has switched off.
TEST(GameplayBinding, TheMisspeltCursorAndSpectateNamesAreBoundBeforeTheCorrectOnes) {
    // Says which of the two spellings the scene contains.
    struct Case {
        bool misspelt, correct;
    };
    for (auto k : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        GameHooks hooks;
        TestWorld world;
        MatchFixture fixture;
        // An empty new name leaves the object out of the fixture, so that the ones made below are
        // the only candidates.
        fixture.rename = {{GameplayNames::kShootCursor, ""}, {GameplayNames::kSpectateButton, ""}};
        // Kept off the canvas's direct children, where only the bound objects are switched.
        fixture.extra = [k](Transform* canvas) {
            auto* holder = GameObject::Create("Holder", canvas);
            for (const char* n : {GameplayNames::kShootCursor, GameplayNames::kSpectateButton})
                if (k.misspelt) GameObject::Create(n, holder->transform());
            for (const char* n : {GameplayNames::kShootCursorAlt, GameplayNames::kSpectateButtonAlt})
                if (k.correct) GameObject::Create(n, holder->transform());
        };
        world.Build(fixture);
        // The initial state hid the bound spectate button; the hider screens hide the bound cursor.
        ASSERT_TRUE(StepUntil(
            world, [] { return Controller()->CurrentState() == State::HiderHiding; }, 5));
        // The misspelt name wins wherever it exists; the correct one serves only when the other is
        // absent.
        const char* bound[2] = {
            k.misspelt ? GameplayNames::kShootCursor : GameplayNames::kShootCursorAlt,
            k.misspelt ? GameplayNames::kSpectateButton : GameplayNames::kSpectateButtonAlt};
        for (const char* n : bound)
            EXPECT_FALSE(Obj(n)->activeSelf()) << n << " should be bound";
        // With both present, the correctly spelt objects must still be on, as they were made: the
        // driver has to leave the ones it didn't bind alone.
        if (k.misspelt && k.correct) {
            EXPECT_TRUE(Obj(GameplayNames::kShootCursorAlt)->activeSelf());
            EXPECT_TRUE(Obj(GameplayNames::kSpectateButtonAlt)->activeSelf());
        }
    }
}

// Each case breaks one requirement, and all must end in the same way: one message, a disabled
// driver and a black overlay that blocks input.
TEST(GameplayBinding, AMissingRequiredObjectLogsOneErrorDisablesTheDriverAndLeavesTheScreenBlack) {
    struct Case {
        const char* what;
        std::function<void(MatchFixture&)> change;
    };
    // The last two cases surround the number of decision figures that is accepted, four: one fewer
    // and one more both fail.
    const std::vector<Case> cases = {
        {"no main camera", [](MatchFixture& f) { f.rename[GameplayNames::kMainCamera] = "Camera"; }},
        {"no lobby countdown label", [](MatchFixture& f) { f.rename[GameplayNames::kLobbyTimeLeft] = ""; }},
        {"no finger", [](MatchFixture& f) { f.rename["Finger"] = ""; }},
        {"no header", [](MatchFixture& f) { f.rename[GameplayNames::kHeader] = "Headers"; }},
        {"no winner card", [](MatchFixture& f) { f.rename[GameplayNames::kFinalAvatar] = ""; }},
        {"no AI hunter", [](MatchFixture& f) { f.rename[GameplayNames::kHunterAi] = ""; }},
        {"no touch controls", [](MatchFixture& f) { f.rename[engine::VirtualInput::kPanelName] = ""; }},
        {"three decision figures", [](MatchFixture& f) { f.decision.pop_back(); }},
        {"five decision figures", [](MatchFixture& f) { f.decision.push_back("Decision Extra"); }},
    };
    for (const auto& k : cases) {
        GameHooks hooks;
        TestWorld world;
        MatchFixture fixture;
        // These extra children would bring the count to seven if figures without an animator were
        // included.
        fixture.unanimatedDecisionChildren = 3;  // never counted
        k.change(fixture);
        auto c = world.Build(fixture);
        // Long enough for a fade to lift or for a second error to appear, if the driver went on in
        // spite of the failure.
        world.Advance(2.0f);
        EXPECT_FALSE(c->enabled) << k.what;
        // Comparing the whole list checks the text and also that it was logged just once, with no
        // other error beside it.
        EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{kValidationError}) << k.what;
        ASSERT_NE(c->FadeImage(), nullptr) << k.what;
        EXPECT_EQ(c->FadeImage()->color().a, 1.0f) << k.what << ": the overlay stays black";
        EXPECT_TRUE(c->FadeImage()->raycastTarget) << k.what;
        EXPECT_EQ(c->FadeImage()->gameObject()->name(), GameplayNames::kFade);
        // A listener left behind by a disabled driver would react to knock-downs with objects it
        // never resolved.
        EXPECT_EQ(HiderTarget::KnockedDown().Count(), 0u) << k.what << ": it never listens for knock-downs";
    }
}

// The match is played to its end, because a missing optional object may be used for the first time
// in a late stage.
TEST(GameplayBinding, OptionalObjectsMayBeMissingWithoutAMessage) {
    GameHooks hooks;
    TestWorld world;
    MatchFixture fixture;
    fixture.withMessage = false;
    fixture.withEndGame = false;
    fixture.rename = {{GameplayNames::kHintButton, ""},     {GameplayNames::kPlayerAvatars, ""},
                      {GameplayNames::kIndicatorLimit, ""}, {GameplayNames::kPaintStuff, ""},
                      {GameplayNames::kSpectateButton, ""}, {GameplayNames::kWaitingRoom, ""}};
    auto c = world.Build(fixture);
    EXPECT_TRUE(c->enabled);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Complete; }, 30));
    // The final screen comes about three seconds after the end, so this reaches the result text.
    world.Advance(3.5f);
    EXPECT_TRUE(world.Log().Errors().empty());
    EXPECT_EQ(Shown(Obj(GameplayNames::kResultText)), "Hiders Won!");
}

// The panel's buttons are found by their place below it and not by name, so a button added to the
// scene later ends the match too.
TEST(GameplayBinding, TheEndGameButtonsAreEveryButtonBelowThePanelAndThePanelStartsHidden) {
    GameHooks hooks;
    TestWorld world;
    auto c = world.Build(MatchFixture{});
    EXPECT_FALSE(Obj(GameplayNames::kEndGame)->activeSelf());
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::Match; }, 10));
    // Being caught opens the panel at once, with no frame in between.
    Obj(GameplayNames::kPlayerHider)->GetComponent<HiderTarget>()->Catch();
    EXPECT_TRUE(Obj(GameplayNames::kEndGame)->activeSelf());
    // The button in the hidden row ends the match as well.
    Comp<engine::Button>("End Button B")->onClick.Invoke();
    // The button's handler changes the state during the call itself; nothing has been stepped
    // since.
    EXPECT_EQ(c->CurrentState(), State::Complete);
    EXPECT_FALSE(Obj(GameplayNames::kEndGame)->activeSelf());
}

// Follows the roster from the profile and the random draw to the lobby labels, the decision
// figures and the cards. The same index must stand for the same person in all three.
TEST(GameplayRoster, ThePlayerLeadsTheLobbyAndAiActorsGetDistinctPoolNamesAndPictures) {
    // Names and pictures are drawn at random, so one seed could give distinct ones by luck.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        GameHooks hooks;
        TestWorld world(1.0f / 60.0f, seed);
        // The profile must be filled before the build, which is when the roster reads it.
        PlayerProfile::SetAvatarIndex(3);
        PlayerProfile::SetPlayerName("Kim");
        auto c = world.Build(MatchFixture{});
        const auto& lobby = c->LobbyActors();
        ASSERT_EQ(lobby.size(), 4u);
        EXPECT_EQ(lobby[0]->gameObject()->name(), "Player");
        EXPECT_EQ(lobby[1]->gameObject()->name(), "Lobby Hands") << "the others keep their order";
        EXPECT_EQ(lobby[2]->gameObject()->name(), "Lobby Sit");
        EXPECT_EQ(lobby[3]->gameObject()->name(), "Lobby Stand");
        EXPECT_EQ(Label(lobby[0].get()), "Kim");

        const auto& pool = MatchRoster::AiNamePool;
        std::set<std::string> names;
        // Starts at 1 because slot 0 is the player, whose name comes from the profile and not from
        // the pool.
        for (size_t i = 1; i < 4; ++i) {
            std::string n = Label(lobby[i].get());
            EXPECT_NE(std::find(pool.begin(), pool.end(), n), pool.end()) << n;
            names.insert(n);
        }
        // The set drops duplicates, so a size of three means that no two AI actors share a name.
        EXPECT_EQ(names.size(), 3u) << "seed " << seed;

        // The decision figure of each AI slot carries the same name; the player's figure the player's.
        const auto& decision = c->DecisionActors();
        ASSERT_EQ(decision.size(), 4u);
        EXPECT_EQ(Label(decision[0].get()), "Kim");
        EXPECT_EQ(Label(decision[1].get()), Label(lobby[1].get()));
        EXPECT_EQ(Label(decision[2].get()), Label(lobby[2].get()));
        EXPECT_EQ(Label(decision[3].get()), Label(lobby[3].get()));

        // Card 0 shows the stored avatar; the AI cards three different other pictures of the array.
        std::vector<std::shared_ptr<engine::Sprite>> shown;
        auto* avatars = Obj(GameplayNames::kPlayerAvatars)->transform();
        for (int i = 0; i < 4; ++i) {
            auto* image = GameplaySceneBinding::FindDescendant(avatars->GetChild(i), "Avatar")
                              ->GetComponent<engine::Image>();
            shown.push_back(image->sprite);
        }
        const auto& sprites = content::AvatarSprites();
        EXPECT_EQ(shown[0], sprites[3]);
        // Leaves out card 0 so that only the AI pictures are compared with each other.
        std::set<std::shared_ptr<engine::Sprite>> ai(shown.begin() + 1, shown.end());
        EXPECT_EQ(ai.size(), 3u) << "seed " << seed;
        for (const auto& s : ai) {
            EXPECT_NE(s, sprites[3]) << "seed " << seed;
            EXPECT_NE(std::find(sprites.begin(), sprites.end(), s), sprites.end());
        }
    }
}

// A match must be repeatable from its seed, or a failure in a seeded test could not be reproduced.
TEST(GameplayRoster, TheRosterDiffersBetweenSeedsAndRepeatsForTheSameSeed) {
    // Builds a fresh world for each call and joins the labels and the reveal order into one
    // string, so that a difference in either shows.
    auto roster = [](uint32_t seed) {
        GameHooks hooks;
        TestWorld world(1.0f / 60.0f, seed);
        auto c = world.Build(MatchFixture{});
        std::string out;
        for (const auto& a : c->LobbyActors())
            out += Label(a.get()) + ",";
        for (const auto& a : c->LobbyRevealOrder())
            out += a->gameObject()->name() + ",";
        return out;
    };
    EXPECT_EQ(roster(5), roster(5));
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 6; ++seed)
        seen.insert(roster(seed));
    // Two seeds may well draw the same roster, so the test asks only that six of them don't all
    // agree.
    EXPECT_GT(seen.size(), 1u);
}

// Covers what happens when the picture array is shorter than the four cards or the stored index
// lies outside it.
TEST(GameplayRoster, PicturesRepeatInTurnWhenTooFewAndTheAuthoredOnesStayWithoutAny) {
    struct Case {
        size_t avatarCount;
        int storedIndex;
        bool playerCardChanges;
        size_t distinctAi;  // 0: the AI cards keep their authored pictures
    };
    // With two pictures and index 6 the player's card keeps its authored picture and both are free
    // for the AI cards. With three and index 1 the player takes one, which leaves two. With a
    // single picture the player has it and none is left, so the AI cards stay as authored, just as
    // they do when the array is empty.
    for (auto k : {Case{2, 6, false, 2}, Case{3, 1, true, 2}, Case{1, 0, true, 0}, Case{0, 6, false, 0}}) {
        GameHooks hooks;
        TestWorld world;
        PlayerProfile::SetAvatarIndex(k.storedIndex);
        MatchFixture fixture;
        fixture.avatarCount = k.avatarCount;
        world.Build(fixture);
        auto* avatars = Obj(GameplayNames::kPlayerAvatars)->transform();
        std::vector<std::shared_ptr<engine::Sprite>> shown;
        for (int i = 0; i < 4; ++i)
            shown.push_back(GameplaySceneBinding::FindDescendant(avatars->GetChild(i), "Avatar")
                                ->GetComponent<engine::Image>()
                                ->sprite);
        const auto& sprites = content::AvatarSprites();
        EXPECT_EQ(shown[0] == MatchFixture::Authored(0), !k.playerCardChanges) << k.avatarCount;
        std::set<std::shared_ptr<engine::Sprite>> ai(shown.begin() + 1, shown.end());
        if (k.distinctAi == 0) {
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(shown[static_cast<size_t>(i)], MatchFixture::Authored(static_cast<size_t>(i)));
            continue;
        }
        EXPECT_EQ(ai.size(), k.distinctAi) << k.avatarCount;
        // Two candidates for three cards: the third card starts again with the first picture.
        EXPECT_EQ(shown[1], shown[3]) << "candidates repeat in turn";
        for (const auto& s : ai) {
            // Holds only if the player's card took a picture. Otherwise the stored index may lie
            // beyond the array, as 6 does with two pictures, and must not be used to read it.
            if (k.playerCardChanges) {
                EXPECT_NE(s, sprites[static_cast<size_t>(k.storedIndex)]);
            }
        }
    }
}

// The pose is stored as a share of the clip's length, so the same frame lands on a different
// number for each clip.
TEST(GameplayRoster, TheLobbyPoseFreezesEachAiFigureAtFrameZeroOrSix) {
    struct Case {
        std::shared_ptr<engine::AnimatorController> controller;
        std::set<float> times;
    };
    // A state of the expected name without a clip, so there is no length to work from.
    auto noClip = std::make_shared<engine::AnimatorController>("No Clip");
    noClip->AddLayer("Base Layer").AddState("Take 001");
    // The state has the expected name but another clip. The expected 0.2 is 6 / 30 of one second;
    // worked out from this clip's own 24 and 1 it would be 0.25, so its figures must not be used.
    auto otherClip = std::make_shared<engine::AnimatorController>("Other Clip");
    otherClip->AddLayer("Base Layer")
        .AddState("Take 001", std::make_shared<engine::AnimationClip>("Walk", 24.0f, 1.0f));
    // The fixture's clip is 2 s at 30 frames a second: frame 6 sits at 0.1 of it.
    for (const auto& k :
         {Case{PoseController(), {0.0f, 0.1f}}, Case{noClip, {0.0f, 0.2f}}, Case{otherClip, {0.0f, 0.2f}}}) {
        std::set<float> seen;
        // The choice between the two frames is random. The comparison at the end wants both to
        // have turned up, which takes several seeds.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            GameHooks hooks;
            TestWorld world(1.0f / 60.0f, seed);
            MatchFixture fixture;
            fixture.lobbyPose = k.controller;
            auto c = world.Build(fixture);
            world.Advance(1.0f);  // every figure revealed
            for (const auto& actor : c->LobbyActors()) {
                if (!actor->gameObject()->activeSelf()) continue;
                auto* animator = actor->GetComponent<engine::Animator>();
                if (actor->gameObject()->name() == "Player") {
                    EXPECT_EQ(animator->speed, 1.0f) << "the player's figure is not posed";
                    continue;
                }
                // Speed 0 is what holds the figure on its frame; otherwise the time read below
                // would have moved on during the second just played.
                EXPECT_EQ(animator->speed, 0.0f);
                auto info = animator->GetCurrentAnimatorStateInfo(0);
                EXPECT_EQ(info.fullPathHash, MatchRoster::LobbyPoseStateHash);
                // Rounded to three decimals, so that small float differences don't add extra
                // entries to the set.
                seen.insert(std::round(info.normalizedTime * 1000.0f) / 1000.0f);
            }
        }
        EXPECT_EQ(seen, k.times);
    }
}
