/*
 * Checks that a button turns pointer input into onClick calls, and that those calls reach the
 * right listeners in the right order. Each test builds a TestWorld, then a button on a canvas, and
 * drives it by mouse input and world.Step(), by EventSystem::ClickObject, or by Button::Press.
 * Listeners append words to a Journal, which is then compared as a whole, so order, missing calls
 * and surplus calls are all caught. A Journal is declared before its TestWorld, so it is destroyed
 * after it and stays valid for the receivers and lambdas that point to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A component whose methods a scene builder binds to buttons.
class Receiver : public Behaviour {
public:
    PLEXO_COMPONENT(Receiver, 0)
    Journal* journal = nullptr;
    // The name is read when the call runs, not when it is bound, so an entry tells which object
    // was called even after a rename.
    void Clicked() { journal->push_back(gameObject()->name() + ".Clicked"); }
    void Other() { journal->push_back(gameObject()->name() + ".Other"); }
    void TakeInt(int v) { journal->push_back("int " + std::to_string(v)); }
    // std::to_string prints six decimals, so 0.5f is logged as "float 0.500000".
    void TakeFloat(float v) { journal->push_back("float " + std::to_string(v)); }
    void TakeBool(bool v) { journal->push_back(v ? "bool true" : "bool false"); }
    void TakeText(const std::string& v) { journal->push_back("text " + v); }
    void TakeObject(GameObject* go) {
        journal->push_back("object " + (go ? go->name() : std::string("none")));
    }
    // A Ref whose target has been destroyed tests false, which gives "ref none" instead of a
    // dangling access.
    void TakeRef(Ref<Transform> t) {
        journal->push_back("ref " + (t ? t->gameObject()->name() : std::string("none")));
    }
};

// Plain pointers to objects that live in the world. The fixture owns none of them, so it must not
// be used after its TestWorld has ended.
struct Fixture {
    Canvas* canvas;
    Button* button;
    Image* image;
};

// Needs a live TestWorld. With the default arguments the button spans x 100 to 300 and y 100 to
// 180, so the tests use (150, 120) as a point on it and (700, 500) as a point off it.
Fixture MakeButton(Vector2 min = {100, 100}, Vector2 size = {200, 80}) {
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* image = uitest::MakeImage("Play Button", canvas->transform(), min, size);
    auto* button = image->gameObject()->AddComponent<Button>();
    return {canvas, button, image};
}

// Puts each receiver on an object of its own, so that destroying one leaves the button and the
// other receivers alone. The journal must outlive the receiver.
Receiver* MakeReceiver(const std::string& name, Journal* journal) {
    auto* r = GameObject::Create(name)->AddComponent<Receiver>();
    r->journal = journal;
    return r;
}

// Feeds the position before the button state, then runs one frame, in which the press is handled
// at the new position.
void Press(TestWorld& world, Vector2 at) {
    uitest::MouseTo(at);
    Input::FeedMouseButton(0, true);
    world.Step();
}

void Release(TestWorld& world, Vector2 at) {
    uitest::MouseTo(at);
    Input::FeedMouseButton(0, false);
    world.Step();
}

}  // namespace

TEST(Button, AClickIsAPressAndAReleaseOnIt) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    f.button->onClick.AddListener([&] { journal.push_back("click"); });

    Press(world, {150, 120});
    EXPECT_TRUE(journal.empty()) << "a press alone is no click";
    // Ten pixels away from the press in both directions, but still on the button: the two points
    // need not match.
    Release(world, {160, 130});
    EXPECT_EQ(journal, Journal{"click"});

    Press(world, {150, 120});
    Release(world, {700, 500});
    EXPECT_EQ(journal, Journal{"click"}) << "released elsewhere: no click";

    Press(world, {700, 500});
    Release(world, {150, 120});
    EXPECT_EQ(journal, Journal{"click"}) << "pressed elsewhere: no click";

    // Down and up between two frames still make a click.
    uitest::MouseTo({150, 120});
    // Both changes are fed before the single Step, so the button is already up when the frame
    // runs. Comparing only the held state from frame to frame would miss this click.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    world.Step();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(journal, (Journal{"click", "click"}));
}

TEST(Button, AClickOnAChildReachesTheButtonAboveIt) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    auto* label = uitest::MakeImage("Icon", f.button->transform(), {10, 10}, {40, 40});
    f.button->onClick.AddListener([&] { journal.push_back("click"); });
    // The icon has no Button of its own, so the click has to travel up to its parent to be logged.
    EXPECT_TRUE(EventSystem::ClickObject(label->gameObject()));
    EXPECT_EQ(journal, Journal{"click"});
}

TEST(Button, SceneBoundListenersRunBeforeRunTimeOnesWhateverTheOrderTheyWereAdded) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    Receiver* menu = MakeReceiver("Menu", &journal);
    f.button->onClick.AddListener([&] { journal.push_back("run-time 1"); });
    // Bound second but expected first: the two kinds are interleaved here so that plain insertion
    // order would fail the test.
    f.button->onClick.AddPersistentListener(menu, &Receiver::Clicked);
    f.button->onClick.AddListener([&] { journal.push_back("run-time 2"); });
    f.button->onClick.AddPersistentListener(menu, &Receiver::Other);
    EXPECT_TRUE(EventSystem::ClickObject("Play Button"));
    EXPECT_EQ(journal, (Journal{"Menu.Clicked", "Menu.Other", "run-time 1", "run-time 2"}));
}

TEST(Button, SceneBoundListenersPassTheirFixedArgument) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    Receiver* r = MakeReceiver("Receiver", &journal);
    auto* panel = GameObject::Create("Exit Panel");
    auto* gone = GameObject::Create("Gone");
    f.button->onClick.AddPersistentListener(r, &Receiver::TakeInt, 3);
    f.button->onClick.AddPersistentListener(r, &Receiver::TakeFloat, 0.5f);
    f.button->onClick.AddPersistentListener(r, &Receiver::TakeBool, true);
    f.button->onClick.AddPersistentListener(r, &Receiver::TakeText, std::string("privacy"));
    f.button->onClick.AddPersistentListener(r, &Receiver::TakeObject, panel);
    f.button->onClick.AddPersistentListener(r, &Receiver::TakeRef, Ref<Transform>(gone->transform()));
    // An object's own method: the panel hides itself.
    f.button->onClick.AddPersistentListener(panel, &GameObject::SetActive, false);
    // The Ref was bound while its object was alive. Destruction waits for the end of the frame, so
    // the Step makes sure the object is gone before the click.
    Destroy(gone);
    world.Step();

    EXPECT_TRUE(EventSystem::ClickObject(f.button->gameObject()));
    EXPECT_EQ(journal, (Journal{"int 3", "float 0.500000", "bool true", "text privacy", "object Exit Panel",
                                "ref none"}));
    EXPECT_FALSE(panel->activeSelf());
}

TEST(Button, ASceneBoundListenerIsSkippedOnceItsTargetIsDestroyed) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    Receiver* kept = MakeReceiver("Kept", &journal);
    Receiver* doomed = MakeReceiver("Doomed", &journal);
    f.button->onClick.AddPersistentListener(doomed, &Receiver::Clicked);
    f.button->onClick.AddPersistentListener(kept, &Receiver::Clicked);

    Destroy(doomed->gameObject());  // still there until the end of the frame, but already skipped
    f.button->Press();
    EXPECT_EQ(journal, Journal{"Kept.Clicked"});
    world.Step();
    f.button->Press();
    EXPECT_EQ(journal, (Journal{"Kept.Clicked", "Kept.Clicked"}));
    // The dead listener keeps its slot: the count stays 2 and index 0 now gives a null target, so
    // the indices of later listeners don't shift.
    EXPECT_EQ(f.button->onClick.GetPersistentEventCount(), 2);
    EXPECT_EQ(f.button->onClick.GetPersistentTarget(0), nullptr);
}

TEST(Button, RunTimeListenersAreRemovedByHandleOrByObjectAndMethod) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    Receiver* a = MakeReceiver("A", &journal);
    Receiver* b = MakeReceiver("B", &journal);
    // A lambda has no object and method to be found by, so the handle is the way to remove it.
    ListenerHandle lambda = f.button->onClick.AddListener([&] { journal.push_back("lambda"); });
    f.button->onClick.AddListener(a, &Receiver::Clicked);
    f.button->onClick.AddListener(b, &Receiver::Clicked);
    f.button->onClick.AddListener(a, &Receiver::Other);

    f.button->onClick.RemoveListener(a, &Receiver::Clicked);  // not A's other method, not B's
    f.button->onClick.RemoveListener(lambda);
    f.button->Press();
    // Four listeners less two: the survivors keep the order in which they were added.
    EXPECT_EQ(journal, (Journal{"B.Clicked", "A.Other"}));
}

TEST(Button, RemoveAllListenersKeepsTheSceneBoundOnes) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    Receiver* menu = MakeReceiver("Menu", &journal);
    f.button->onClick.AddPersistentListener(menu, &Receiver::Clicked);
    f.button->onClick.AddListener([&] { journal.push_back("run-time"); });
    f.button->onClick.RemoveAllListeners();
    f.button->Press();
    EXPECT_EQ(journal, Journal{"Menu.Clicked"});
    EXPECT_EQ(f.button->onClick.runtimeListenerCount(), 0);
}

TEST(Button, ListenersChangedDuringAClickTakeEffectAsTheyShould) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    // Declared ahead of the first listener, which captures it by reference, and filled in below
    // once the second listener exists. It must be set before the first click.
    ListenerHandle second;
    f.button->onClick.AddListener([&] {
        journal.push_back("first");
        f.button->onClick.RemoveListener(second);                            // skipped at once
        f.button->onClick.AddListener([&] { journal.push_back("added"); });  // from the next click on
    });
    second = f.button->onClick.AddListener([&] { journal.push_back("second"); });
    f.button->onClick.AddListener([&] { journal.push_back("third"); });
    EventSystem::ClickObject("Play Button");
    EXPECT_EQ(journal, (Journal{"first", "third"}));
    journal.clear();
    EventSystem::ClickObject("Play Button");
    // The second click runs the "added" listener from the first click, and adds another that has
    // to wait for a third. Removing the already removed handle again does no harm.
    EXPECT_EQ(journal, (Journal{"first", "third", "added"}));

    // A listener that removes itself runs once.
    journal.clear();
    Button* other = f.button;
    // The handle is known only after AddListener returns, yet the lambda passed to it needs that
    // handle. Sharing it through a pointer lets the lambda see the value assigned later.
    auto self = std::make_shared<ListenerHandle>();
    *self = other->onClick.AddListener([&, self] {
        journal.push_back("once");
        other->onClick.RemoveListener(*self);
    });
    other->Press();
    other->Press();
    // Counts one word instead of comparing the whole journal, because the earlier listeners are
    // still bound and log on both presses too.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "once"), 1);
}

TEST(Button, ACopyKeepsItsSceneBoundListenersRetargetedButNotItsRunTimeOnes) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    // A card template: the button calls a receiver on the card itself.
    Receiver* onCard = f.button->gameObject()->AddComponent<Receiver>();
    onCard->journal = &journal;
    f.button->gameObject()->SetName("Card");
    f.button->onClick.AddPersistentListener(onCard, &Receiver::Clicked);
    f.button->onClick.AddListener([&] { journal.push_back("template's run-time listener"); });

    // The receiver sits on the copied object, so the copy's listener must point to the copy's own
    // receiver. Had it kept the old target, the entry would read "Card.Clicked".
    Button* copy = Instantiate(f.button, f.canvas->transform());
    copy->gameObject()->SetName("Card Copy");
    copy->Press();
    EXPECT_EQ(journal, Journal{"Card Copy.Clicked"});
}

TEST(Button, ANonInteractableButtonIgnoresClicksButAnEventTriggerOnItStillFires) {
    Journal journal;
    TestWorld world;
    Fixture f = MakeButton();
    f.button->onClick.AddListener([&] { journal.push_back("click"); });
    auto* trigger = f.button->gameObject()->AddComponent<EventTrigger>();
    for (auto [type, name] : {std::pair{PointerEventType::PointerDown, "down"},
                              {PointerEventType::PointerUp, "up"},
                              {PointerEventType::PointerClick, "trigger click"}}) {
        std::string label = name;
        // The label is captured by value, since the loop variable is gone by the time the trigger
        // fires.
        trigger->AddListener(type, [&journal, label](PointerEventData&) { journal.push_back(label); });
    }

    f.button->SetInteractable(false);
    EventSystem::ClickObject("Play Button");
    EXPECT_EQ(journal, (Journal{"down", "up", "trigger click"}));

    journal.clear();
    f.button->SetInteractable(true);
    // The group sits on the canvas, an ancestor of the button. The button's own flag is true again
    // by now, so only the group can be what blocks it.
    auto* group = f.canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(f.button->IsInteractable());
    EventSystem::ClickObject("Play Button");
    EXPECT_EQ(journal, (Journal{"down", "up", "trigger click"}))
        << "a canvas group above switches it off too";

    journal.clear();
    group->interactable = true;
    EventSystem::ClickObject("Play Button");
    // With both switches on, the button's click returns, between the pointer-up and the trigger's
    // own click.
    EXPECT_EQ(journal, (Journal{"down", "up", "click", "trigger click"}));
}

TEST(Button, ItTintsItsTargetGraphicForItsState) {
    TestWorld world;
    Fixture f = MakeButton();
    // Runs a frame before the pointer is moved, so the first check sees the resting state.
    world.Step();
    const ColorBlock& colors = f.button->colors;
    EXPECT_EQ(f.button->targetGraphic.get(), f.image) << "the graphic on its object by default";
    EXPECT_EQ(f.image->tintColor(), colors.normalColor);

    uitest::MouseTo({150, 120});
    world.Step();
    // The pointer only hovers here. One frame is enough for the full tint to show.
    EXPECT_EQ(f.button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(f.image->tintColor(), colors.highlightedColor);
    Input::FeedMouseButton(0, true);
    world.Step();
    EXPECT_EQ(f.image->tintColor(), colors.pressedColor);
    Input::FeedMouseButton(0, false);
    world.Step();
    // The pointer is still over the button after the release, yet the state is Selected and not
    // Highlighted.
    EXPECT_EQ(f.button->currentSelectionState(), Selectable::SelectionState::Selected);
    f.button->SetInteractable(false);
    // Checked without a Step: switching the button off changes the tint at once.
    EXPECT_EQ(f.image->tintColor(), colors.disabledColor);
    EXPECT_EQ(f.image->color(), Color::white()) << "the graphic's own colour is untouched";
    // What is drawn carries the tint, while color() stays white, so a tint never overwrites the
    // colour set on the graphic.
    EXPECT_EQ(f.image->drawColor(), colors.disabledColor);
}
