#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace engine {

// A text file of timed input for headless runs and tests, one event a line:
//
//   at 13.0 click "Paint Button"          click the active UI object of that name
//   at 14 press C                         a key down, and up again the next frame
//   at 14.2 hold LeftShift for 2          a key held for 2 s
//   at 16 hold "Go Up button" for 2       a pointer held on the active UI object of that name
//   at 15 drag 640,360 -> 700,360 over 0.5 [with right]
//                                         a pointer dragged in a straight line (the left mouse
//                                         button unless `with right` / `with middle`)
//   at 20 stick 0,1 for 3                 the joystick held at a deflection for 3 s
//   at 30 touch 1 down 100,200            a finger down, moved (`move X,Y`), lifted (`up [X,Y]`)
//                                         or cancelled (`cancel [X,Y]`)
//   at 31 type "25"                       text typed into the focused field (\" and \\ escape)
//   at 32 scroll 0,-1                     the mouse wheel (`scroll -1` is vertical)
//   at 40 background / at 45 foreground   the app goes to the background and comes back
//   at 50 focus off / at 51 focus on      the app loses and regains focus
//   at 60 quit                            the app quits
//
// Times are seconds of scaled game time (Time::time()); durations too. `#` starts a comment and
// blank lines are skipped. Points are screen pixels, origin bottom-left. Keys are named as KeyCode
// names them ("LeftShift", "A", "Alpha1" or "1"). On a mobile platform clicks and drags are
// touches. A script with any malformed line is rejected as a whole, one message a bad line.
class InputScript {
public:
    enum class Kind {
        Click,
        Press,
        Hold,
        HoldObject,
        Drag,
        Stick,
        Touch,
        Type,
        Scroll,
        Background,
        Foreground,
        Focus,
        Quit
    };

    struct Command {
        int line = 0;
        double at = 0;
        Kind kind = Kind::Quit;
        std::string text;  // Click, HoldObject: the object's name; Type: the text
        KeyCode key = KeyCode::None;
        double duration = 0;   // Hold, HoldObject, Drag, Stick
        Vector2 from;          // Drag: the start; Touch: the finger's point; Stick: the deflection; Scroll
        Vector2 to;            // Drag: the end
        bool hasPoint = true;  // Touch up/cancel may leave the point out (the finger's last point)
        int button = 0;        // Drag: mouse button
        int finger = 0;        // Touch
        TouchPhase phase = TouchPhase::Began;  // Touch
        bool on = false;                       // Focus
        std::string source;                    // the line as written, for logs
    };

    // Parses a script; `sourceName` prefixes the error messages ("input.txt:3: unknown key 'Shfit'").
    static InputScript Parse(std::string_view text, const std::string& sourceName);
    // Reads and parses a file; an unreadable file is one error.
    static InputScript Load(const std::string& path);

    bool ok() const { return problems.empty(); }
    // One message a bad line, in line order.
    const std::vector<std::string>& errors() const { return problems; }
    // In time order; commands at the same time keep their line order.
    const std::vector<Command>& commands() const { return list; }
    const std::string& sourceName() const { return name; }

private:
    std::string name;
    std::vector<Command> list;
    std::vector<std::string> problems;
};

}  // namespace engine
