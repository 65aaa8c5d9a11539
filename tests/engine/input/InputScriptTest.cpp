/*
 * Feeds script text to InputScript::Parse and checks the commands and error messages that come
 * back. Describe turns a command into one short line, so that good input can be compared with a
 * table of strings, while bad input is compared by its full message with file name and line
 * number. The first two tests parse one line at a time; the third parses a whole script to check
 * line numbers, sorting and recovery after a bad line. The last goes through Load to see how a
 * file that cannot be read is reported.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using engine::Input;
using engine::InputScript;
using engine::Vector2;

namespace {

// %g drops trailing zeros, so a time written as 13.0 prints as 13. It keeps six significant
// digits, which bounds the text well below the buffer's 32 characters.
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
    // Kinds share fields, so the text shows what each one stores where: a stick's deflection and a
    // scroll's amount both sit in from, and a held object's name sits in text where a held key
    // uses key.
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
            // Indexed by the numeric value of phase, so the names must stay in the order of that
            // enum. The stationary entry holds a place: the script has no word for it, but without
            // it up and cancel would read the wrong names.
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
    // Reached only by a kind with no case above; the question mark then fails the comparison with
    // the table.
    return s + "?";
}

}  // namespace

TEST(InputScriptParser, ReadsEveryCommand) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // Pairs that look alike but must parse differently sit together: hold with a bare word names a
    // key, with quoted text an object. Defaults show up in the expected text, such as b0 for a
    // drag with no button and x of 0 for a scroll given only Y. The stick at -0.6,0.8 has length
    // 1, since 0.36 + 0.64 = 1, so the rim of the unit circle is allowed. A # starts a comment
    // only outside quotes.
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
        // The message looks at errors()[0] only when there is one, so a parse that fails without
        // an error is reported instead of reading past the end of an empty list.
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
    // Messages are compared word for word, so rewording one in the parser means changing it here
    // too. Several rows guard against a lenient reading: a quoted "at" is not the keyword,
    // commands are case-sensitive, nan is no time though number parsers often accept it, and 1,2,3
    // is not cut down to a point. An empty quoted name is refused for click and hold, while type
    // accepts empty text.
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
        // One bad line gives exactly one error, with no follow-up complaints about the rest of it.
        // The ASSERT also protects the index below.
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
    // Load reports the failure through errors() like a bad line, but with no line number, as no
    // line was read.
    InputScript s = InputScript::Load("/nonexistent/plexo/input.txt");
    EXPECT_EQ(s.errors(), (std::vector<std::string>{"/nonexistent/plexo/input.txt: cannot read the file"}));
}
