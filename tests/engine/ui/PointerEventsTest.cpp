/*
 * Moves a fed mouse or fingers over small UI scenes and compares the exact order of pointer
 * events, clicks and value changes that come out. Fed input is dispatched during world.Step(),
 * whereas EventSystem::ClickObject delivers a whole click before it returns. Both need an
 * EventSystem in the scene, as one test shows by leaving it out. Journals and value lists are
 * declared before the world because listeners hold references to them. The slider and scrollbar
 * tests at the end also check how a value is turned into anchors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Record subscribes to exactly these entries, so an event type left out of the table would go
// unnoticed in the journals.
const std::pair<PointerEventType, const char*> kEvents[] = {
    {PointerEventType::PointerEnter, "enter"}, {PointerEventType::PointerExit, "exit"},
    {PointerEventType::PointerDown, "down"},   {PointerEventType::PointerUp, "up"},
    {PointerEventType::PointerClick, "click"}, {PointerEventType::InitializePotentialDrag, "init"},
    {PointerEventType::BeginDrag, "begin"},    {PointerEventType::Drag, "drag"},
    {PointerEventType::EndDrag, "end"},        {PointerEventType::Cancel, "cancel"},
};

// An event trigger that writes "<prefix>event" for every pointer event it gets.
EventTrigger* Record(GameObject* go, Journal& journal, const std::string& prefix = "") {
    auto* trigger = go->AddComponent<EventTrigger>();
    for (auto [type, name] : kEvents) {
        std::string line = prefix + name;
        // The finished line is copied into the listener, since prefix and name do not last beyond
        // this function. The journal is held by reference and has to outlive the trigger.
        trigger->AddListener(type, [&journal, line](PointerEventData&) { journal.push_back(line); });
    }
    return trigger;
}

// Feeds the position before the button, so a press or release happens at the new spot, then runs
// one frame. For button, 1 presses, 0 releases and the default -1 leaves the state as it is.
void Mouse(TestWorld& world, Vector2 at, int button = -1) {
    uitest::MouseTo(at);
    if (button >= 0) Input::FeedMouseButton(0, button == 1);
    world.Step();
}

}  // namespace

TEST(PointerEvents, ADragBeginsOnlyPastTheThresholdAndEndsAfterTheRelease) {
    Journal journal;
    TestWorld world;
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Record(uitest::MakeImage("Stick", canvas->transform(), {0, 0}, {200, 200})->gameObject(), journal);

    // A press on an object the pointer was not over before sends all three events in one frame,
    // with enter first.
    Mouse(world, {50, 50}, 1);
    EXPECT_EQ(journal, (Journal{"enter", "down", "init"}));
    Mouse(world, {55, 50});  // 5 px: still a press
    EXPECT_EQ(journal.size(), 3u);
    // Crossing the threshold sends begin and the first drag in the same frame; the next move adds
    // the second drag.
    Mouse(world, {70, 50});  // 20 px from the press
    Mouse(world, {90, 60});
    Mouse(world, {90, 60}, 0);
    // The release comes without movement and adds no drag. The click is still sent because one
    // object handles both the press and the drag; the next test has them on different objects.
    EXPECT_EQ(journal, (Journal{"enter", "down", "init", "begin", "drag", "drag", "up", "click", "end"}));
}

TEST(PointerEvents, DraggingFromAButtonHandsThePressToTheDragAndCancelsTheClick) {
    Journal journal;
    TestWorld world;
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* panel = uitest::MakeImage("Scroll Area", canvas->transform(), {0, 0}, {400, 400});
    // The panel listens for the drag while its child, the button, takes the press, so the two
    // belong to different objects.
    auto* drag = panel->gameObject()->AddComponent<EventTrigger>();
    drag->AddListener(PointerEventType::BeginDrag,
                      [&](PointerEventData&) { journal.push_back("panel begin"); });
    drag->AddListener(PointerEventType::EndDrag, [&](PointerEventData&) { journal.push_back("panel end"); });
    auto* button = uitest::MakeImage("Item", panel->transform(), {50, 50}, {100, 100})
                       ->gameObject()
                       ->AddComponent<Button>();
    button->onClick.AddListener([&] { journal.push_back("click"); });

    Mouse(world, {100, 100}, 1);
    EXPECT_TRUE(button->IsPressed());
    // The button covers 50 to 150 on both axes, so the pointer is still over it. The press is lost
    // to the 30 px drag, not to leaving the button.
    Mouse(world, {100, 130});
    EXPECT_FALSE(button->IsPressed()) << "the drag took the press";
    // Even a release at the very point of the press gives no click once the drag has taken over.
    Mouse(world, {100, 100}, 0);
    EXPECT_EQ(journal, (Journal{"panel begin", "panel end"}));
}

TEST(PointerEvents, EnterAndExitGoToEveryObjectThePointerMovesIntoOrOutOf) {
    Journal journal;
    TestWorld world;
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* panel = uitest::MakeImage("Panel", canvas->transform(), {0, 0}, {300, 300});
    Record(panel->gameObject(), journal, "panel ");
    Image* icon = uitest::MakeImage("Icon", panel->transform(), {100, 100}, {50, 50});
    Record(icon->gameObject(), journal, "icon ");

    // The point lies in the icon and in the panel around it. Both are entered, the child before
    // its parent.
    Mouse(world, {120, 120});
    EXPECT_EQ(journal, (Journal{"icon enter", "panel enter"}));
    Mouse(world, {130, 130});
    EXPECT_EQ(journal.size(), 2u) << "moving within the same object sends nothing";
    // Still inside the panel, so only the icon is left.
    Mouse(world, {20, 20});
    EXPECT_EQ(journal, (Journal{"icon enter", "panel enter", "icon exit"}));
    Mouse(world, {500, 500});
    EXPECT_EQ(journal, (Journal{"icon enter", "panel enter", "icon exit", "panel exit"}));
}

// The pointer is not hit-tested again while it stands still over an unchanged UI; every change
// that takes the graphic away from under it, or brings it back, still sends exit and enter.
TEST(PointerEvents, UIThatChangesUnderAStillPointerSendsExitAndEnter) {
    struct Fixture {
        Canvas* canvas;
        Image* holder;  // a panel around the target that lets the pointer through itself
        Image* target;
    };
    struct Case {
        const char* change;
        // Called with true to take the target from under the pointer at (50, 50), then with false
        // to bring it back.
        std::function<void(Fixture&, bool away)> apply;
    };
    const Case cases[] = {
        {"moving it",
         [](Fixture& f, bool away) {
             f.target->rectTransform()->SetAnchoredPosition(away ? Vector2(400, 0) : Vector2(0, 0));
         }},
        {"resizing it",
         [](Fixture& f, bool away) {
             f.target->rectTransform()->SetSizeDelta(away ? Vector2(20, 20) : Vector2(100, 100));
         }},
        {"moving its parent",
         [](Fixture& f, bool away) {
             f.holder->rectTransform()->SetAnchoredPosition(away ? Vector2(0, 300) : Vector2(0, 0));
         }},
        {"resizing its stretched parent",
         [](Fixture& f, bool away) {
             RectTransform* rt = f.target->rectTransform();
             // Anchors at the holder's corners and a zero size delta make the target exactly as
             // large as its holder, so resizing the holder alone is enough to move the target's
             // edge past the pointer.
             rt->SetAnchors({0, 0}, {1, 1});
             rt->SetSizeDelta({0, 0});
             f.holder->rectTransform()->SetSizeDelta(away ? Vector2(20, 20) : Vector2(100, 100));
         }},
        {"scaling it",
         [](Fixture& f, bool away) {
             // A scale of 0.2 shrinks the 100 px target to 20 px, which no longer reaches the
             // pointer.
             f.target->transform()->SetLocalScale(away ? Vector3(0.2f, 0.2f, 1) : Vector3::one());
         }},
        {"switching its raycast target", [](Fixture& f, bool away) { f.target->raycastTarget = !away; }},
        {"hiding it", [](Fixture& f, bool away) { f.target->gameObject()->SetActive(!away); }},
        {"disabling it", [](Fixture& f, bool away) { f.target->enabled = !away; }},
        {"a canvas group that lets the pointer through",
         [](Fixture& f, bool away) {
             auto* group = f.holder->gameObject()->GetComponent<CanvasGroup>();
             // The group is added in the first call and found again in the second, so the undo
             // flips the flag on the same component.
             if (!group) group = f.holder->gameObject()->AddComponent<CanvasGroup>();
             group->blocksRaycasts = !away;
         }},
        {"a cover on top",
         [](Fixture& f, bool away) {
             if (away) {
                 // Added to the canvas after the holder, the cover is drawn above the target and
                 // takes the pointer. The undo finds it by name, as the fixture keeps no pointer
                 // to it.
                 uitest::MakeImage("Cover", f.canvas->transform(), {0, 0}, {200, 200});
             } else if (GameObject* cover = GameObject::Find("Cover")) {
                 Destroy(cover);
             }
         }},
    };
    for (const Case& c : cases) {
        Journal journal;
        TestWorld world;
        uitest::MakeEventSystem();
        Fixture f;
        f.canvas = uitest::MakeCanvas("Canvas");
        f.holder = uitest::MakeImage("Holder", f.canvas->transform(), {0, 0}, {100, 100});
        // Only the target can be hit, so an exit recorded on the holder means that the pointer
        // lost the target.
        f.holder->raycastTarget = false;
        f.target = uitest::MakeImage("Target", f.holder->transform(), {0, 0}, {100, 100});
        // The holder hears the target's enter and exit, and goes on hearing while the target is hidden.
        Record(f.holder->gameObject(), journal);

        Mouse(world, {50, 50});
        // Repeating the position gives the pointer a frame of standing still before the change; it
        // must not send a second enter.
        Mouse(world, {50, 50});
        ASSERT_EQ(journal, (Journal{"enter"})) << c.change;
        c.apply(f, true);
        // No mouse input is fed from here on, so the exit can come from the UI change alone. The
        // second step shows that it is sent once and not again.
        world.Step();
        world.Step();
        EXPECT_EQ(journal, (Journal{"enter", "exit"})) << c.change;
        c.apply(f, false);
        world.Step();
        world.Step();
        EXPECT_EQ(journal, (Journal{"enter", "exit", "enter"})) << c.change << ", undone";
    }
}

TEST(PointerEvents, EachFingerIsItsOwnPointerAndTheMouseWaitsWhileFingersAreDown) {
    Journal journal;
    TestWorld world;
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* jump = uitest::MakeImage("Jump", canvas->transform(), {1000, 100}, {100, 100})
                     ->gameObject()
                     ->AddComponent<Button>();
    jump->onClick.AddListener([&] { journal.push_back("jump"); });
    auto* other = uitest::MakeImage("Pause", canvas->transform(), {1000, 500}, {100, 100})
                      ->gameObject()
                      ->AddComponent<Button>();
    other->onClick.AddListener([&] { journal.push_back("pause"); });
    Record(uitest::MakeImage("Trackpad", canvas->transform(), {0, 0}, {600, 720})->gameObject(), journal,
           "pad ");

    // Finger 1 rests on the Jump button for most of the test, while finger 2 goes through a whole
    // drag on the trackpad.
    Input::FeedTouch(1, TouchPhase::Began, {1050, 150});
    world.Step();
    Input::FeedTouch(2, TouchPhase::Began, {300, 300});
    world.Step();
    // 40 px is past the drag threshold, so this sends both "pad begin" and "pad drag".
    Input::FeedTouch(2, TouchPhase::Moved, {340, 300});
    // The mouse is ignored while fingers are down.
    uitest::MouseTo({1050, 550});
    // A full click over the Pause button within one frame; if the mouse were heard, "pause" would
    // appear in the journal.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    world.Step();
    EXPECT_TRUE(jump->IsPressed()) << "finger 1 keeps its press while finger 2 drags";
    // Lifting ends the drag and also sends an exit, because a lifted finger is no longer over
    // anything.
    Input::FeedTouch(2, TouchPhase::Ended, {340, 300});
    world.Step();
    EXPECT_TRUE(jump->IsPressed());
    Input::FeedTouch(1, TouchPhase::Ended, {1050, 150});
    world.Step();
    EXPECT_FALSE(jump->IsPressed());
    // Finger 2 lifts first, so all its entries come before "jump", which waits for finger 1 to let
    // go.
    EXPECT_EQ(journal, (Journal{"pad enter", "pad down", "pad init", "pad begin", "pad drag", "pad up",
                                "pad click", "pad end", "pad exit", "jump"}));
}

TEST(PointerEvents, ACanceledTouchEndsThePressWithoutAClick) {
    Journal journal;
    TestWorld world;
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* image = uitest::MakeImage("Shoot Button", canvas->transform(), {0, 0}, {100, 100});
    Record(image->gameObject(), journal);
    Input::FeedTouch(0, TouchPhase::Began, {50, 50});
    world.Step();
    // A canceled touch sends cancel in addition to up and exit, and the click is left out.
    Input::FeedTouch(0, TouchPhase::Canceled, {50, 50});
    world.Step();
    EXPECT_EQ(journal, (Journal{"enter", "down", "init", "cancel", "up", "exit"}));

    // A tap between two frames is a whole click.
    journal.clear();
    // Began and Ended are queued for the same frame, and neither may be lost. The extra step would
    // reveal anything sent twice.
    Input::FeedTouch(0, TouchPhase::Began, {50, 50});
    Input::FeedTouch(0, TouchPhase::Ended, {50, 50});
    world.Step();
    world.Step();
    EXPECT_EQ(journal, (Journal{"enter", "down", "init", "up", "click", "exit"}));
}

TEST(PointerEvents, AScriptedClickGoesToWhatIsOnTopAndSaysWhenThatIsSomethingElse) {
    Journal journal;
    TestWorld world;
    // There is no event system yet either, but the missing name is what the first expected warning
    // reports.
    EXPECT_FALSE(EventSystem::ClickObject("Nothing"));
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* play = uitest::MakeImage("Play", canvas->transform(), {100, 100}, {100, 100})
                     ->gameObject()
                     ->AddComponent<Button>();
    play->onClick.AddListener([&] { journal.push_back("play"); });
    // Created last and as large as the screen, so it lies over the button even though it was meant
    // for no click.
    Image* fade = uitest::MakeImage("Gameplay Fade", canvas->transform(), {0, 0}, {1280, 720});
    Record(fade->gameObject(), journal, "fade ");

    // The result is false although a click did take place: the fade received the full sequence,
    // and the return value speaks for "Play" alone.
    EXPECT_FALSE(EventSystem::ClickObject("Play"));
    EXPECT_EQ(journal,
              (Journal{"fade enter", "fade down", "fade init", "fade up", "fade click", "fade exit"}));
    // The fade stays visible and active but drops out of hit testing, so the same click now
    // reaches the button.
    fade->raycastTarget = false;
    journal.clear();
    EXPECT_TRUE(EventSystem::ClickObject("Play"));
    EXPECT_EQ(journal, Journal{"play"});

    play->gameObject()->SetActive(false);
    // Passing the object itself skips the search by name, so an inactive target gets a warning of
    // its own.
    EXPECT_FALSE(EventSystem::ClickObject(play->gameObject()));
    EXPECT_EQ(world.Log().Warnings(),
              (std::vector<std::string>{"There is no active object named \"Nothing\" to click.",
                                        "The click on \"Play\" landed on \"Gameplay Fade\".",
                                        "Can't click \"Play\": it is not active."}));
}

TEST(PointerEvents, WithoutAnEventSystemNothingGetsPointerEvents) {
    Journal journal;
    TestWorld world;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* play = uitest::MakeImage("Play", canvas->transform(), {100, 100}, {100, 100})
                     ->gameObject()
                     ->AddComponent<Button>();
    play->onClick.AddListener([&] { journal.push_back("play"); });
    Mouse(world, {150, 150}, 1);
    Mouse(world, {150, 150}, 0);
    // The button exists and is active, so what is reported is the missing event system, as an
    // error and not a warning.
    EXPECT_FALSE(EventSystem::ClickObject("Play"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{"There is no EventSystem to click \"Play\" with."});
}

TEST(Slider, PressingAndDraggingSetTheValueAlongItsDirection) {
    struct Case {
        Slider::Direction direction;
        float min, max;
        bool whole;
        // The value is the distance along the 200 px track, scaled to the range. 150 is a quarter
        // of the way, or three quarters when the direction is reversed. With whole numbers from 0
        // to 4, 160 gives 0.3 * 4 = 1.2, rounded to 1. In the range 10 to 20, 120 gives 11.
        float pressX, dragX;
        float afterPress, afterDrag;
    };
    // The slider spans x 100..300.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, 0, 1, false, 150, 250, 0.25f, 0.75f},
        {Slider::Direction::RightToLeft, 0, 1, false, 150, 250, 0.75f, 0.25f},
        {Slider::Direction::LeftToRight, 0, 4, true, 160, 400, 1, 4},
        // A drag past the end stops at the end.
        {Slider::Direction::LeftToRight, 10, 20, false, 120, 50, 11, 10},
    };
    for (const Case& c : cases) {
        std::vector<float> values;
        TestWorld world;
        uitest::MakeEventSystem();
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        Image* back = uitest::MakeImage("Zoom Slider", canvas->transform(), {100, 100}, {200, 20});
        auto* slider = back->gameObject()->AddComponent<Slider>();
        // The fill has no size of its own; the slider stretches it by setting its anchors.
        auto* fill = uitest::MakeImage("Fill", back->transform(), {0, 0}, {0, 0})->rectTransform();
        slider->fillRect = fill;
        slider->direction = c.direction;
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

        Mouse(world, {c.pressX, 110}, 1);
        EXPECT_FLOAT_EQ(slider->value(), c.afterPress);
        // Some of these positions lie outside the slider, at 50 and at 400. The drag keeps
        // following the pointer there.
        Mouse(world, {c.dragX, 110});
        EXPECT_FLOAT_EQ(slider->value(), c.afterDrag);
        Mouse(world, {c.dragX, 110}, 0);
        // The release at an unchanged position raises no third event.
        EXPECT_EQ(values, (std::vector<float>{c.afterPress, c.afterDrag}));
        float n = slider->normalizedValue();
        bool reversed = c.direction == Slider::Direction::RightToLeft;
        // The fill grows from the end where the value is smallest. Reversed with n = 0.25 it
        // covers 0.75 to 1, otherwise 0 to n.
        EXPECT_FLOAT_EQ(fill->anchorMin().x, reversed ? 1 - n : 0);
        EXPECT_FLOAT_EQ(fill->anchorMax().x, reversed ? 1 : n);
    }
}

TEST(Slider, SettingTheValueWithoutNotifyMovesItQuietly) {
    std::vector<float> values;
    TestWorld world;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* slider = uitest::MakeImage("Slider", canvas->transform(), {0, 0}, {100, 10})
                       ->gameObject()
                       ->AddComponent<Slider>();
    auto* handle = uitest::MakeImage("Handle", slider->transform(), {0, 0}, {10, 10})->rectTransform();
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider->SetValueWithoutNotify(0.4f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    // The handle follows the quiet setter too; only the event is left out.
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.4f);
    slider->SetValue(2.0f);
    slider->SetValue(1.0f);
    EXPECT_EQ(values, std::vector<float>{1.0f}) << "clamped to 1 once; setting 1 again changes nothing";
}

TEST(Scrollbar, TheHandleJumpsToAPressOnTheTrackAndFollowsADrag) {
    std::vector<float> values;
    TestWorld world;
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* track = uitest::MakeImage("Scrollbar", canvas->transform(), {100, 100}, {200, 20});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    auto* handle = uitest::MakeImage("Handle", track->transform(), {0, 0}, {0, 0})->rectTransform();
    handle->SetAnchors({0, 0}, {0, 1});  // the full height of the track
    bar->handleRect = handle;
    bar->SetSize(0.25f);  // 50 of the 200 pixels; the handle's lower edge moves over 150
    bar->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    world.Step();
    // At value 0 the handle starts at the track's edge and covers its size, a quarter of the
    // track.
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.25f);

    Mouse(world, {200, 110}, 1);  // centre to 200: lower edge 175, half way
    Mouse(world, {200, 110}, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // The lower anchor is the value times the free part of the track: 0.5 * (1 - 0.25) = 0.375.
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.375f);

    // The handle now covers 175 to 225, so 210 is a grab off its centre, and that offset is kept
    // during the drag.
    Mouse(world, {210, 110}, 1);  // on the handle: it does not jump
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    Mouse(world, {240, 110});  // 30 px on: the lower edge moves from 175 to 205
    // The lower edge is 105 px along its 150 px of travel, and 105 / 150 = 0.7.
    EXPECT_NEAR(bar->value(), 0.7f, 1e-5f);
    Mouse(world, {240, 110}, 0);

    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.7 snaps to 0.75.
    bar->numberOfSteps = 5;
    bar->SetValue(0.7f);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    bar->SetValueWithoutNotify(0.0f);
    // One event each for the press on the track, the drag and the stepped value. Grabbing the
    // handle, the releases and the quiet reset to 0 add none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_NEAR(values[1], 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(values[2], 0.75f);
}
