#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include "engine/ui/EventTrigger.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Joystick.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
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

// One command as a short line, to compare against a table.
std::string Describe(const InputScript::Command& c) {
    using Kind = InputScript::Kind;
    std::string s = Num(c.at) + " ";
    switch (c.kind) {
        case Kind::Click:
            return s + "click '" + c.text + "'";
        case Kind::Press:
            return s + "press " + Input::KeyName(c.key);
        case Kind::Hold:
            return s + "hold " + Input::KeyName(c.key) + " " + Num(c.duration);
        case Kind::HoldObject:
            return s + "hold '" + c.text + "' " + Num(c.duration);
        case Kind::Drag:
            return s + "drag " + Pt(c.from) + " " + Pt(c.to) + " " + Num(c.duration) + " b" +
                   std::to_string(c.button);
        case Kind::Stick:
            return s + "stick " + Pt(c.from) + " " + Num(c.duration);
        case Kind::Touch: {
            const char* phases[] = {"down", "move", "stationary", "up", "cancel"};
            return s + "touch " + std::to_string(c.finger) + " " + phases[static_cast<int>(c.phase)] + " " +
                   (c.hasPoint ? Pt(c.from) : "-");
        }
        case Kind::Type:
            return s + "type '" + c.text + "'";
        case Kind::Scroll:
            return s + "scroll " + Pt(c.from);
        case Kind::Background:
            return s + "background";
        case Kind::Foreground:
            return s + "foreground";
        case Kind::Focus:
            return s + (c.on ? "focus on" : "focus off");
        case Kind::Quit:
            return s + "quit";
    }
    return s + "?";
}

}  // namespace

TEST(InputScriptParser, ReadsEveryCommand) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"at 13.0 click \"Paint Button\"", "13 click 'Paint Button'"},
        {"at 13 click \"Say \\\"hi\\\" \\\\ now\"", "13 click 'Say \"hi\" \\ now'"},
        {"at 14 press C", "14 press C"},
        {"at 14 press 7", "14 press Alpha7"},
        {"at 14.2 hold LeftShift for 2", "14.2 hold LeftShift 2"},
        {"at 16 hold \"Go Up button\" for 2", "16 hold 'Go Up button' 2"},
        {"at 15 drag 640,360 -> 700,360 over 0.5", "15 drag 640,360 700,360 0.5 b0"},
        {"at 15 drag 1.5,-2 -> 3,4 over 0 with right", "15 drag 1.5,-2 3,4 0 b1"},
        {"at 15 drag 0,0 -> 1,1 over 1 with middle", "15 drag 0,0 1,1 1 b2"},
        {"at 20 stick 0,1 for 3", "20 stick 0,1 3"},
        {"at 20 stick -0.6,0.8 for 0.25", "20 stick -0.6,0.8 0.25"},
        {"at 30 touch 1 down 100,200", "30 touch 1 down 100,200"},
        {"at 30.5 touch 1 move 120,200", "30.5 touch 1 move 120,200"},
        {"at 31 touch 1 up", "31 touch 1 up -"},
        {"at 31 touch 1 up 130,200", "31 touch 1 up 130,200"},
        {"at 31 touch 0 cancel", "31 touch 0 cancel -"},
        {"at 31 type \"25\"", "31 type '25'"},
        {"at 31 type \"\"", "31 type ''"},
        {"at 32 scroll -1", "32 scroll 0,-1"},
        {"at 32 scroll 0.5,2", "32 scroll 0.5,2"},
        {"at 40 background", "40 background"},
        {"at 45 foreground", "45 foreground"},
        {"at 50 focus off", "50 focus off"},
        {"at 51 focus on", "51 focus on"},
        {"at 60 quit", "60 quit"},
        {"  at 0   quit   # the end, early", "0 quit"},
        {"at 1 click \"A # not a comment\"#but this is", "1 click 'A # not a comment'"},
    };
    for (const Case& c : cases) {
        InputScript s = InputScript::Parse(c.line, "input.txt");
        ASSERT_TRUE(s.ok()) << c.line << ": " << (s.errors().empty() ? "" : s.errors()[0]);
        ASSERT_EQ(s.commands().size(), 1u) << c.line;
        EXPECT_EQ(Describe(s.commands()[0]), c.expected) << c.line;
        EXPECT_EQ(s.commands()[0].line, 1);
    }
}

TEST(InputScriptParser, RejectsAMalformedLineWithWhatIsWrong) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"press C", "a line starts with 'at TIME', not 'press'"},
        {"\"at\" 1 quit", "a line starts with 'at TIME', not 'at'"},
        {"at", "missing time after 'at'"},
        {"at soon quit", "bad time 'soon' (seconds of game time, 0 or more)"},
        {"at -1 quit", "bad time '-1' (seconds of game time, 0 or more)"},
        {"at nan quit", "bad time 'nan' (seconds of game time, 0 or more)"},
        {"at 1", "missing command after the time"},
        {"at 1 jump", "unknown command 'jump'"},
        {"at 1 Press C", "unknown command 'Press'"},
        {"at 3 press Shfit", "unknown key 'Shfit'"},
        {"at 3 press", "press needs a key"},
        {"at 3 press C D", "unexpected 'D' after the command"},
        {"at 3 hold LeftShift", "hold needs 'for SECONDS' after the key"},
        {"at 3 hold LeftShift 2", "hold needs 'for SECONDS' after the key"},
        {"at 3 hold LeftShift for", "hold needs 'for SECONDS' after the key"},
        {"at 3 hold LeftShift for ever", "bad duration 'ever' (seconds, 0 or more)"},
        {"at 3 hold LeftShift for -2", "bad duration '-2' (seconds, 0 or more)"},
        {"at 3 hold Lshift for 2", "unknown key 'Lshift'"},
        {"at 3 hold \"Go Up button\"",
         "hold needs a quoted object name and 'for SECONDS', as in hold \"Go Up button\" for 2"},
        {"at 3 hold \"\" for 2",
         "hold needs a quoted object name and 'for SECONDS', as in hold \"Go Up button\" for 2"},
        {"at 3 hold \"Go Up button\" for soon", "bad duration 'soon' (seconds, 0 or more)"},
        {"at 4 drag 640,360 700,360 over 0.5", "drag needs 'X,Y -> X,Y over SECONDS'"},
        {"at 4 drag 640 -> 700,360 over 0.5", "bad point '640' (want X,Y)"},
        {"at 4 drag 640,360 -> 700,x over 0.5", "bad point '700,x' (want X,Y)"},
        {"at 4 drag 1,2,3 -> 700,360 over 0.5", "bad point '1,2,3' (want X,Y)"},
        {"at 4 drag 640,360 -> 700,360", "drag needs 'X,Y -> X,Y over SECONDS'"},
        {"at 4 drag 640,360 -> 700,360 over 0.5 with thumb",
         "unknown mouse button 'thumb' (left, right or middle)"},
        {"at 5 stick 2,0 for 1", "stick deflection '2,0' lies outside the unit circle"},
        {"at 5 stick 0,1", "stick needs 'X,Y for SECONDS'"},
        {"at 6 touch one down 1,1", "bad finger id 'one' (a whole number from 0 to 999)"},
        {"at 6 touch 1.5 down 1,1", "bad finger id '1.5' (a whole number from 0 to 999)"},
        {"at 6 touch 1 tap 1,1", "unknown touch action 'tap' (down, move, up or cancel)"},
        {"at 6 touch 1 down", "touch down needs a point X,Y"},
        {"at 6 touch 1 move", "touch move needs a point X,Y"},
        {"at 6 touch 1", "touch needs down, move, up or cancel after the finger id"},
        {"at 7 click Paint", "click needs a quoted object name, as in click \"Paint Button\""},
        {"at 7 click \"\"", "click needs a quoted object name, as in click \"Paint Button\""},
        {"at 7 click \"Paint Button", "unterminated quoted text"},
        {"at 7 type 25", "type needs quoted text, as in type \"25\""},
        {"at 8 scroll up", "bad scroll amount 'up' (want Y or X,Y)"},
        {"at 9 focus", "focus needs 'on' or 'off'"},
        {"at 9 focus maybe", "focus needs 'on' or 'off'"},
        {"at 9 quit now", "unexpected 'now' after the command"},
    };
    for (const Case& c : cases) {
        InputScript s = InputScript::Parse(c.line, "input.txt");
        ASSERT_EQ(s.errors().size(), 1u) << c.line;
        EXPECT_EQ(s.errors()[0], std::string("input.txt:1: ") + c.message) << c.line;
    }
}

TEST(InputScriptParser, ReportsEveryBadLineByItsNumberAndSortsTheRestByTime) {
    const char* text =
        "# a walk and a jump\n"
        "\n"
        "at 3 press Shfit\n"
        "at 2 press Space   # jump\n"
        "at 1 hold W for 2\n"
        "\tat 2 press C\r\n"
        "at x quit\n"
        "at 2 press Z";
    InputScript s = InputScript::Parse(text, "walk.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.errors(),
              (std::vector<std::string>{"walk.txt:3: unknown key 'Shfit'",
                                        "walk.txt:7: bad time 'x' (seconds of game time, 0 or more)"}));
    std::vector<std::string> got;
    for (const auto& c : s.commands())
        got.push_back(std::to_string(c.line) + " " + Describe(c));
    EXPECT_EQ(got,
              (std::vector<std::string>{"5 1 hold W 2", "4 2 press Space", "6 2 press C", "8 2 press Z"}));
    EXPECT_EQ(s.commands()[1].source, "at 2 press Space   # jump");
}

TEST(InputScriptParser, AnUnreadableFileIsOneError) {
    InputScript s = InputScript::Load("/nonexistent/plexo/input.txt");
    EXPECT_EQ(s.errors(), (std::vector<std::string>{"/nonexistent/plexo/input.txt: cannot read the file"}));
}

namespace {

// Records, frame by frame, what a behaviour reads in its Update.
struct Reads {
    std::vector<std::string> lines;
    void Add(const std::string& what) {
        lines.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
    }
};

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
    InputScriptPlayer player(InputScript::Parse("at 0.5 press C\nat 1 hold LeftShift for 0.5\n", "t.txt"));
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
    engine::Time::SetTimeScale(0.0f);
    world.Step(100);
    EXPECT_EQ(player.commandsRun(), 0);
    engine::Time::SetTimeScale(1.0f);
    std::string typed;
    Reader([&typed](Probe&) { typed += Input::inputString(); });
    world.Step(10);
    EXPECT_EQ(typed, "25");
}

TEST(InputScriptPlayer, DragsTheMouseAlongTheLineAndReleasesAtTheEnd) {
    Reads reads;
    TestWorld world;
    Reader([&reads](Probe&) {
        if (Input::GetMouseButtonDown(1)) reads.Add("down");
        if (Input::GetMouseButton(1))
            reads.Add("at " + Pt({Input::mousePosition().x, Input::mousePosition().y}));
        if (Input::GetMouseButtonUp(1)) reads.Add("up");
    });
    // 0.05 s over three frames of 1/60 s.
    InputScriptPlayer player(
        InputScript::Parse("at 0.1 drag 100,100 -> 160,130 over 0.05 with right", "t.txt"));
    world.Step(12);
    EXPECT_EQ(reads.lines, (std::vector<std::string>{"6 down", "6 at 100,100", "7 at 120,110", "8 at 140,120",
                                                     "9 at 160,130", "10 up"}));
}

TEST(InputScriptPlayer, OnAPhoneADragIsATouchThatSteersTheJoystick) {
    std::vector<float> horizontal;
    TestWorld world;
    engine::Application::SetMobilePlatform(true);
    auto* stick = engine::GameObject::Create("Joystick")->AddComponent<engine::Joystick>();
    stick->screenRect = {0, 0, 200, 200};
    Reader([&horizontal](Probe&) {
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
        if (v != last) reads.Add("Vertical " + Num(v));
        last = v;
    });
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
        const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        for (int i = 0; i < Input::touchCount(); ++i) {
            engine::Touch t = Input::GetTouch(i);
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
        hidden->gameObject()->SetActive(false);
        Reader([&jumps](Probe&) {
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
    auto* cover = uitest::MakeImage("Overlay Image", canvas->transform(), {0, 0}, {1280, 720});
    cover->gameObject()->SetActive(false);
    InputScriptPlayer player(
        InputScript::Parse("at 0.1 click \"Paint Button\"\n"
                           "at 0.2 click \"Paint Button\"\n",
                           "ui.txt"));
    world.Step(8);
    EXPECT_EQ(clicks, 1);
    cover->gameObject()->SetActive(true);  // now drawn over the button
    world.Step(8);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(world.Log().Errors(),
              (std::vector<std::string>{"ui.txt:2: the click on \"Paint Button\" did not reach it"}));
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
        for (auto type : {engine::PointerEventType::PointerDown, engine::PointerEventType::PointerUp})
            trigger->AddListener(type, [&events, type](engine::PointerEventData&) {
                events.push_back((type == engine::PointerEventType::PointerDown ? "down " : "up ") +
                                 std::to_string(engine::Time::frameCount()));
            });
        uitest::MakeImage("Cover", canvas->transform(), {600, 100}, {200, 80});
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
    world.Step(29);
    EXPECT_FALSE(engine::Application::QuitRequested());
    world.Step();
    EXPECT_TRUE(engine::Application::QuitRequested());
    std::erase_if(journal, [](const std::string& s) {
        return s.find("Pause") == std::string::npos && s.find("Focus") == std::string::npos;
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"app:Focus(false)", "app:Focus(true)", "app:Focus(false)",
                                                 "app:Pause(true)", "app:Pause(false)", "app:Focus(true)"}));
}

TEST(InputScriptPlayer, AScriptOutlivingItsEngineIsHarmless) {
    auto player = [] {
        TestWorld world;
        return std::make_unique<InputScriptPlayer>(InputScript::Parse("at 5 quit", "t.txt"));
    }();
    TestWorld next;
    next.Step(400);
    EXPECT_FALSE(engine::Application::QuitRequested());
    player.reset();
}
