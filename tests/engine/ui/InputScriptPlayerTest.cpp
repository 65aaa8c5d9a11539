/*
 * Parses short input scripts, lets a player feed them to the engine while a test world steps, and
 * checks in which frame the effects appear. Probes poll the input in their update, as game code
 * would, and note what they read. A frame lasts 1/60 s, so at normal speed a command at 0.1 s runs
 * in frame 6 and one at 0.5 s in frame 30. A command that cannot be carried out is logged as an
 * error with the script's name and line, and the commands after it still run.
 */
#include "engine/ui/InputScriptPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/touch/Joystick.h"
#include "engine/ui/touch/VirtualButton.h"
#include "engine/ui/touch/VirtualInput.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::InputScript;
using engine::InputScriptPlayer;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using engine::VirtualInput;

namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Pt(Vector2 p) {
    return Num(p.x) + "," + Num(p.y);
}

// Records, frame by frame, what a behaviour reads in its Update.
struct Reads {
    std::vector<std::string> lines;
    // Putting the frame number in the entry lets one comparison check timing and order together.
    void Add(const std::string& what) {
        lines.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
    }
};

// The probe is created in the current world, so a TestWorld has to be alive; the callback then
// runs in the probe's update.
Probe* Reader(std::function<void(Probe&)> fn) {
    auto* p = engine::GameObject::Create("Reader")->AddComponent<Probe>();
    p->onUpdate = std::move(fn);
    return p;
}

}  // namespace

TEST(InputScriptPlayer, RunsEachCommandInTheFirstFrameItsScaledTimeHasCome) {
    Reads reads;
    TestWorld world;
    engine::Time::SetTimeScale(0.5f);  // game time runs at half the frame clock
    Reader([&reads](Probe&) {
        for (KeyCode k : {KeyCode::C, KeyCode::LeftShift}) {
            if (Input::GetKeyDown(k)) reads.Add(std::string(Input::KeyName(k)) + " down");
            if (Input::GetKeyUp(k)) reads.Add(std::string(Input::KeyName(k)) + " up");
        }
    });
    // A press is let go in the next frame, while a hold lasts its own time on the same scaled
    // clock: 0.5 s is 60 frames here, from 120 to 180.
    InputScriptPlayer player(InputScript::Parse("at 0.5 press C\nat 1 hold LeftShift for 0.5\n", "t.txt"));
    // 59 frames at half speed make 59/120 s, about 0.49 s, just short of the first command.
    world.Step(59);
    EXPECT_TRUE(reads.lines.empty());
    EXPECT_EQ(player.commandsRun(), 0);
    world.Step(200);
    // 1/60 s a frame at half speed: 0.5 s of game time at frame 60, 1 s at 120, 1.5 s at 180.
    EXPECT_EQ(reads.lines,
              (std::vector<std::string>{"60 C down", "61 C up", "120 LeftShift down", "180 LeftShift up"}));
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayer, WaitsWhileTimeIsStopped) {
    TestWorld world;
    InputScriptPlayer player(InputScript::Parse("at 0.1 type \"25\"", "t.txt"));
    // Game time stands still from here on, so a hundred frames do not bring the command at 0.1 s
    // any closer.
    engine::Time::SetTimeScale(0.0f);
    world.Step(100);
    EXPECT_EQ(player.commandsRun(), 0);
    engine::Time::SetTimeScale(1.0f);
    std::string typed;
    Reader([&typed](Probe&) { typed += Input::inputString(); });
    // At full speed the command is due after six frames. The string collects the input of all ten,
    // so text delivered twice would show up as "2525".
    world.Step(10);
    EXPECT_EQ(typed, "25");
}

TEST(InputScriptPlayer, DragsTheMouseAlongTheLineAndReleasesAtTheEnd) {
    Reads reads;
    TestWorld world;
    Reader([&reads](Probe&) {
        if (Input::GetMouseButtonDown(1)) reads.Add("down");
        // The button counts as held in the frame it goes down but not in the frame it comes up, so
        // frame 6 gives two entries and frame 10 only "up".
        if (Input::GetMouseButton(1))
            reads.Add("at " + Pt({Input::mousePosition().x, Input::mousePosition().y}));
        if (Input::GetMouseButtonUp(1)) reads.Add("up");
    });
    // 0.05 s over three frames of 1/60 s.
    InputScriptPlayer player(
        InputScript::Parse("at 0.1 drag 100,100 -> 160,130 over 0.05 with right", "t.txt"));
    // The line is 60 px wide and 30 px high, so three frames move the pointer by 20,10 each. The
    // end point is reached in frame 9 and the button is released one frame later.
    world.Step(12);
    EXPECT_EQ(reads.lines, (std::vector<std::string>{"6 down", "6 at 100,100", "7 at 120,110", "8 at 140,120",
                                                     "9 at 160,130", "10 up"}));
}

TEST(InputScriptPlayer, OnAPhoneADragIsATouchThatSteersTheJoystick) {
    std::vector<float> horizontal;
    TestWorld world;
    // On a mobile platform the drag command is played as a touch, not as a mouse drag.
    engine::Application::SetMobilePlatform(true);
    auto* stick = engine::GameObject::Create("Joystick")->AddComponent<engine::Joystick>();
    // The drag starts at the centre of this rectangle, and the rim is 100 px away. Positions 100,
    // 150, 200 and 250 therefore read as 0, 0.5, 1 and a clamped 1.
    stick->screenRect = {0, 0, 200, 200};
    Reader([&horizontal](Probe&) {
        // A touch is still listed in the frame it lifts, which gives a fifth sample after the four
        // positions.
        if (Input::touchCount() > 0) horizontal.push_back(VirtualInput::GetAxisRaw("Horizontal"));
    });
    InputScriptPlayer player(InputScript::Parse("at 0.1 drag 100,100 -> 250,100 over 0.05", "t.txt"));
    world.Step(12);
    ASSERT_EQ(horizontal.size(), 5u);
    EXPECT_FLOAT_EQ(horizontal[0], 0.0f);
    EXPECT_FLOAT_EQ(horizontal[1], 0.5f);
    EXPECT_FLOAT_EQ(horizontal[2], 1.0f);
    EXPECT_FLOAT_EQ(horizontal[3], 1.0f) << "clamped at the rim";
    EXPECT_FLOAT_EQ(horizontal[4], 0.0f) << "the lifting frame lets go";
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a phone has no mouse";
}

TEST(InputScriptPlayer, HoldsTheStickForItsTime) {
    Reads reads;
    TestWorld world;
    float last = 0.0f;
    Reader([&](Probe&) {
        float v = VirtualInput::GetAxisRaw("Vertical");
        // Only changes are noted, so a value held over many frames makes one entry.
        if (v != last) reads.Add("Vertical " + Num(v));
        last = v;
    });
    // The first stick lasts from frame 60 to 120 and the second from 90 to 150. The later command
    // takes over at 90, and the first one's end at 120 must leave no entry.
    InputScriptPlayer player(
        InputScript::Parse("at 1 stick 0,1 for 1\nat 1.5 stick 0.6,-0.8 for 1", "t.txt"));
    world.Step(200);
    EXPECT_EQ(reads.lines, (std::vector<std::string>{"60 Vertical 1", "90 Vertical -0.8", "150 Vertical 0"}))
        << "the first stick's end does not release the second";
}

TEST(InputScriptPlayer, PlaysFingersAndRemembersWhereTheyAre) {
    Reads reads;
    TestWorld world;
    Reader([&reads](Probe&) {
        // Indexed by the numeric value of TouchPhase, so the order of these names has to match the
        // enum.
        const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        for (int i = 0; i < Input::touchCount(); ++i) {
            engine::Touch t = Input::GetTouch(i);
            // A resting finger is reported in every frame and would swamp the list.
            if (t.phase != TouchPhase::Stationary)
                reads.Add(std::to_string(t.fingerId) + " " + names[static_cast<int>(t.phase)] + " " +
                          Pt(t.position));
        }
    });
    InputScriptPlayer player(
        InputScript::Parse("at 0.1 touch 1 down 100,200\n"
                           "at 0.1 touch 1 move 110,200\n"
                           "at 0.2 touch 2 down 5,5\n"
                           "at 0.3 touch 1 up\n"
                           "at 0.3 touch 3 up\n",
                           "fingers.txt"));
    world.Step(30);
    EXPECT_EQ(reads.lines, (std::vector<std::string>{"6 1 began 100,200", "7 1 moved 110,200",
                                                     "12 2 began 5,5", "18 1 ended 110,200"}));
    EXPECT_EQ(world.Log().Errors(), (std::vector<std::string>{"fingers.txt:5: finger 3 is not down"}));
}

TEST(InputScriptPlayer, ClicksTheNamedObjectWithTheMouseOrAFinger) {
    for (bool mobile : {false, true}) {
        std::vector<int> jumps;
        TestWorld world;
        engine::Application::SetMobilePlatform(mobile);
        auto* jump = engine::GameObject::Create("Jump Button")->AddComponent<engine::VirtualButton>();
        jump->screenRect = {1100, 40, 120, 80};
        auto* hidden = engine::GameObject::Create("Hidden Button")->AddComponent<engine::VirtualButton>();
        // An inactive object is treated like one that does not exist: both give the same error.
        hidden->gameObject()->SetActive(false);
        Reader([&jumps](Probe&) {
            // The script finds the object by its name, "Jump Button", whereas game code polls the
            // virtual button "Jump".
            if (VirtualInput::GetButtonDown("Jump")) jumps.push_back(engine::Time::frameCount());
        });
        InputScriptPlayer player(
            InputScript::Parse("at 0.2 click \"Jump Button\"\n"
                               "at 0.3 click \"Hidden Button\"\n"
                               "at 0.3 click \"Nowhere\"\n",
                               "clicks.txt"));
        world.Step(30);
        EXPECT_EQ(jumps, (std::vector<int>{12})) << "mobile " << mobile;
        EXPECT_EQ(world.Log().Errors(),
                  (std::vector<std::string>{"clicks.txt:2: no active object named \"Hidden Button\" to click",
                                            "clicks.txt:3: no active object named \"Nowhere\" to click"}));
        // Once the clicks are over, neither a mouse button nor a finger may be left down.
        EXPECT_EQ(Input::GetMouseButton(0), false);
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST(InputScriptPlayer, ClicksOtherUiObjectsThroughTheEventSystem) {
    int clicks = 0;
    TestWorld world;
    auto* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeEventSystem();
    auto* paint = uitest::MakeImage("Paint Button", canvas->transform(), {100, 100}, {200, 80});
    paint->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    // Created after the button, so it is drawn above it as soon as it is switched on.
    auto* cover = uitest::MakeImage("Overlay Image", canvas->transform(), {0, 0}, {1280, 720});
    cover->gameObject()->SetActive(false);
    InputScriptPlayer player(
        InputScript::Parse("at 0.1 click \"Paint Button\"\n"
                           "at 0.2 click \"Paint Button\"\n",
                           "ui.txt"));
    // Eight frames take in the first click, at frame 6. The second, at frame 12, falls into the
    // next eight, when the cover is active.
    world.Step(8);
    EXPECT_EQ(clicks, 1);
    cover->gameObject()->SetActive(true);  // now drawn over the button
    world.Step(8);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(world.Log().Errors(),
              (std::vector<std::string>{"ui.txt:2: the click on \"Paint Button\" did not reach it"}));
    // The warning names the object that took the click; the error above names the script line that
    // asked for it.
    EXPECT_EQ(world.Log().Warnings(),
              (std::vector<std::string>{"The click on \"Paint Button\" landed on \"Overlay Image\"."}));
}

TEST(InputScriptPlayer, HoldsThePointerOnANamedObjectForItsTime) {
    for (bool mobile : {false, true}) {
        std::vector<std::string> events;
        TestWorld world;
        engine::Application::SetMobilePlatform(mobile);
        auto* canvas = uitest::MakeCanvas("Canvas");
        uitest::MakeEventSystem();
        auto* up = uitest::MakeImage("Go Up button", canvas->transform(), {100, 100}, {200, 80});
        auto* trigger = up->gameObject()->AddComponent<engine::EventTrigger>();
        // The listener copies type because the loop variable is gone by the time an event arrives.
        for (auto type : {engine::PointerEventType::PointerDown, engine::PointerEventType::PointerUp})
            trigger->AddListener(type, [&events, type](engine::PointerEventData&) {
                events.push_back((type == engine::PointerEventType::PointerDown ? "down " : "up ") +
                                 std::to_string(engine::Time::frameCount()));
            });
        uitest::MakeImage("Cover", canvas->transform(), {600, 100}, {200, 80});
        // Under shares its rectangle with Cover. Being created later it would be on top, so it is
        // moved to the front of the sibling list, where it is drawn first and Cover takes the
        // press.
        uitest::MakeImage("Under", canvas->transform(), {600, 100}, {200, 80})
            ->transform()
            ->SetAsFirstSibling();
        auto* jump = engine::GameObject::Create("Jump Button")->AddComponent<engine::VirtualButton>();
        jump->screenRect = {1100, 40, 120, 80};
        std::vector<int> held;
        Reader([&held](Probe&) {
            if (VirtualInput::GetButton("Jump")) held.push_back(engine::Time::frameCount());
        });
        InputScriptPlayer player(
            InputScript::Parse("at 0.1 hold \"Go Up button\" for 0.5\n"
                               "at 1 hold \"Jump Button\" for 0.1\n"
                               "at 1.5 hold \"Under\" for 0.1\n"
                               "at 1.5 hold \"Nowhere\" for 0.1\n",
                               "holds.txt"));
        world.Step(120);
        // 0.5 s is 30 frames, so a press in frame 6 is released in frame 36.
        EXPECT_EQ(events, (std::vector<std::string>{"down 6", "up 36"})) << "held 0.5 s, mobile " << mobile;
        EXPECT_EQ(held.size(), 6u) << "the kit's button is held for its time";
        EXPECT_EQ(world.Log().Errors(),
                  (std::vector<std::string>{"holds.txt:3: the hold on \"Under\" did not reach it",
                                            "holds.txt:4: no active object named \"Nowhere\" to hold"}));
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST(InputScriptPlayer, DrivesTheApplicationsFocusPauseAndQuit) {
    std::vector<std::string> journal;
    TestWorld world;
    AddProbe(engine::GameObject::Create("App"), &journal, "app");
    InputScriptPlayer player(
        InputScript::Parse("at 0.1 focus off\nat 0.2 focus on\nat 0.3 background\n"
                           "at 0.4 foreground\nat 0.5 quit\n",
                           "app.txt"));
    // 29 frames are about 0.48 s, one frame short of the quit command at 0.5 s.
    world.Step(29);
    EXPECT_FALSE(engine::Application::QuitRequested());
    world.Step();
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The probe journals its other callbacks too; only the pause and focus entries matter here.
    std::erase_if(journal, [](const std::string& s) {
        return s.find("Pause") == std::string::npos && s.find("Focus") == std::string::npos;
    });
    // Going to the background loses focus first and then pauses. Coming back undoes this in
    // reverse: the pause ends before focus returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"app:Focus(false)", "app:Focus(true)", "app:Focus(false)",
                                                 "app:Pause(true)", "app:Pause(false)", "app:Focus(true)"}));
}

TEST(InputScriptPlayer, AScriptOutlivingItsEngineIsHarmless) {
    // The world is local to the lambda and is destroyed on return, while the player lives on
    // through the returned pointer.
    auto player = [] {
        TestWorld world;
        return std::make_unique<InputScriptPlayer>(InputScript::Parse("at 5 quit", "t.txt"));
    }();
    TestWorld next;
    // 400 frames are more than 6 s, well past the quit at 5 s, so a player that had attached
    // itself to this new world would have asked it to quit.
    next.Step(400);
    EXPECT_FALSE(engine::Application::QuitRequested());
    // The player is destroyed while a world other than its own is alive, which runs its destructor
    // in that state as well.
    player.reset();
}
