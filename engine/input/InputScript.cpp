/*
 * Turns script text into a time-ordered list of commands and a list of error messages. Parse cuts
 * the text into lines, Tokenize cuts a line into words and quoted texts, and ParseCommand draws
 * those from a Reader to fill one Command. Helpers that meet bad text throw a LineError, which
 * Parse catches line by line, so a single pass reports every bad line. The good lines of a script
 * with errors still end up in the list, so a caller has to check ok() before using the commands.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// The quoted flag keeps a quoted "for" apart from the keyword for, and lets an empty pair of
// quotes count as a token.
struct Token {
    std::string text;
    bool quoted = false;
};

// A type of its own, so that the catch in Parse takes only script mistakes and lets other
// exceptions, such as a failed allocation, pass through.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message) {
    throw LineError(message);
}

// A bare word ends at a space, a # or a quote, so C#note gives just C. Inside quotes spaces and #
// are plain text: type "a # b" gives two tokens, the second being a # b.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < line.size()) {
        char c = line[i];
        if (space(c)) {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
                t.text += q;
            }
            if (!closed) Fail("unterminated quoted text");
        } else {
            while (i < line.size() && !space(line[i]) && line[i] != '#' && line[i] != '"')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Succeeds only when strtod consumes the whole text, so 2s fails. The finite check turns away inf,
// nan and numbers too large for a double, which strtod itself accepts. out may be overwritten even
// on failure.
bool ToNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Needs exactly one comma and no spaces around it: in 640, 360 the first token is 640, with
// nothing after the comma, which fails. out is written only on success.
bool ToPoint(const std::string& text, Vector2& out) {
    auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    double x = 0, y = 0;
    if (!ToNumber(text.substr(0, comma), x) || !ToNumber(text.substr(comma + 1), y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Reads one line's tokens in order; every miss is a LineError with the message the author sees.
class Reader {
public:
    explicit Reader(std::vector<Token> tokens) : tokens(std::move(tokens)) {}

    bool AtEnd() const { return next >= tokens.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &tokens[next]; }
    // The reference points into tokens, which is not changed after construction, so it stays valid
    // for the life of the Reader even after later calls.
    const Token& Take(const std::string& missing) {
        if (AtEnd()) Fail(missing);
        return tokens[next++];
    }
    // Steps forward only on a match; a quoted word never counts as a keyword.
    void Expect(const std::string& word, const std::string& missing) {
        const Token* t = Peek();
        if (!t || t->quoted || t->text != word) Fail(missing);
        ++next;
    }
    double Duration(const std::string& missing) {
        const Token& t = Take(missing);
        double d = 0;
        if (!ToNumber(t.text, d) || d < 0) Fail("bad duration '" + t.text + "' (seconds, 0 or more)");
        return d;
    }
    Vector2 Point(const std::string& missing) {
        const Token& t = Take(missing);
        Vector2 p;
        if (!ToPoint(t.text, p)) Fail("bad point '" + t.text + "' (want X,Y)");
        return p;
    }
    // None is the answer for an unknown name, so a script cannot use None as a key.
    KeyCode Key(const std::string& missing) {
        const Token& t = Take(missing);
        KeyCode k = Input::KeyFromName(t.text);
        if (k == KeyCode::None) Fail("unknown key '" + t.text + "'");
        return k;
    }
    std::string Quoted(const std::string& missing) {
        const Token* t = Peek();
        if (!t || !t->quoted) Fail(missing);
        ++next;
        return t->text;
    }
    void End() {
        if (const Token* t = Peek()) Fail("unexpected '" + t->text + "' after the command");
    }

private:
    std::vector<Token> tokens;
    size_t next = 0;
};

// Parses the tokens after "at TIME".
void ParseCommand(Reader& r, InputScript::Command& c) {
    using Kind = InputScript::Kind;
    const Token& word = r.Take("missing command after the time");
    const std::string& w = word.text;
    if (word.quoted) Fail("unknown command '" + w + "'");
    if (w == "click") {
        c.kind = Kind::Click;
        c.text = r.Quoted("click needs a quoted object name, as in click \"Paint Button\"");
        // Quoted accepts an empty text, which type allows, so commands that look up an object by
        // name have to refuse it themselves.
        if (c.text.empty()) Fail("click needs a quoted object name, as in click \"Paint Button\"");
    } else if (w == "press") {
        c.kind = Kind::Press;
        c.key = r.Key("press needs a key");
    } else if (w == "hold" && r.Peek() && r.Peek()->quoted) {
        // The token after hold picks the form: hold "Go Up button" for 2 lands here, while hold
        // LeftShift for 2 falls through to the next branch.
        const std::string form =
            "hold needs a quoted object name and 'for SECONDS', as in hold \"Go Up button\" for 2";
        c.kind = Kind::HoldObject;
        c.text = r.Quoted(form);
        if (c.text.empty()) Fail(form);
        r.Expect("for", form);
        c.duration = r.Duration(form);
    } else if (w == "hold") {
        c.kind = Kind::Hold;
        c.key = r.Key("hold needs a key and 'for SECONDS'");
        r.Expect("for", "hold needs 'for SECONDS' after the key");
        c.duration = r.Duration("hold needs 'for SECONDS' after the key");
    } else if (w == "drag") {
        const std::string form = "drag needs 'X,Y -> X,Y over SECONDS'";
        c.kind = Kind::Drag;
        c.from = r.Point(form);
        r.Expect("->", form);
        c.to = r.Point(form);
        r.Expect("over", form);
        c.duration = r.Duration(form);
        // The button part is optional; without it c.button keeps its default 0, the left button.
        // Another word here is left in place for End to report.
        if (const Token* t = r.Peek(); t && t->text == "with") {
            r.Take(form);
            const Token& b = r.Take("with needs a mouse button (left, right or middle)");
            if (b.text == "left")
                c.button = 0;
            else if (b.text == "right")
                c.button = 1;
            else if (b.text == "middle")
                c.button = 2;
            else
                Fail("unknown mouse button '" + b.text + "' (left, right or middle)");
        }
    } else if (w == "stick") {
        const std::string form = "stick needs 'X,Y for SECONDS'";
        c.kind = Kind::Stick;
        const Token* t = r.Peek();
        // Copied before Point moves past the token, so that the message below can show the
        // deflection as it was written.
        std::string written = t ? t->text : "";
        c.from = r.Point(form);
        // Compares squared length, with a little slack for float rounding, so that a point on the
        // circle such as 0.6,0.8 passes. 1,1 gives 2 and fails.
        if (c.from.sqrMagnitude() > 1.0f + 1e-6f)
            Fail("stick deflection '" + written + "' lies outside the unit circle");
        r.Expect("for", form);
        c.duration = r.Duration(form);
    } else if (w == "touch") {
        c.kind = Kind::Touch;
        const Token& id = r.Take("touch needs a finger id and down, move, up or cancel");
        double finger = 0;
        // The value is checked as a double before the cast, so 1.5, -1 and 1000 are refused and
        // the int always holds the exact id.
        if (!ToNumber(id.text, finger) || finger < 0 || finger != std::floor(finger) || finger > 999)
            Fail("bad finger id '" + id.text + "' (a whole number from 0 to 999)");
        c.finger = static_cast<int>(finger);
        const Token& action = r.Take("touch needs down, move, up or cancel after the finger id");
        if (action.text == "down")
            c.phase = TouchPhase::Began;
        else if (action.text == "move")
            c.phase = TouchPhase::Moved;
        else if (action.text == "up")
            c.phase = TouchPhase::Ended;
        else if (action.text == "cancel")
            c.phase = TouchPhase::Canceled;
        else
            Fail("unknown touch action '" + action.text + "' (down, move, up or cancel)");
        // Only up and cancel may leave the point out. If anything follows them it has to be a
        // valid point, so touch 1 up x is an error.
        bool lifting = c.phase == TouchPhase::Ended || c.phase == TouchPhase::Canceled;
        if (lifting && r.AtEnd()) {
            c.hasPoint = false;
        } else {
            c.from = r.Point("touch " + action.text + " needs a point X,Y");
        }
    } else if (w == "type") {
        c.kind = Kind::Type;
        c.text = r.Quoted("type needs quoted text, as in type \"25\"");
    } else if (w == "scroll") {
        c.kind = Kind::Scroll;
        const Token& t = r.Take("scroll needs an amount, Y or X,Y");
        double y = 0;
        // A plain number is tried first and means vertical: -1 becomes (0, -1). The text 0,-1 is
        // not a number as a whole, so it goes to ToPoint and gives the same result.
        if (ToNumber(t.text, y))
            c.from = {0.0f, static_cast<float>(y)};
        else if (!ToPoint(t.text, c.from))
            Fail("bad scroll amount '" + t.text + "' (want Y or X,Y)");
    } else if (w == "background") {
        c.kind = Kind::Background;
    } else if (w == "foreground") {
        c.kind = Kind::Foreground;
    } else if (w == "focus") {
        c.kind = Kind::Focus;
        const Token* t = r.Peek();
        if (!t || (t->text != "on" && t->text != "off")) Fail("focus needs 'on' or 'off'");
        c.on = t->text == "on";
        // Cannot fail, since Peek has just shown a token; hence the empty message.
        r.Take("");
    } else if (w == "quit") {
        c.kind = Kind::Quit;
    } else {
        Fail("unknown command '" + w + "'");
    }
    // Shared by all commands: a leftover token makes the line an error instead of being ignored.
    r.End();
}

// Stripping \r keeps the line ends of CRLF files out of the logged source. A trailing # comment
// stays in it.
std::string Trimmed(std::string_view line) {
    size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = line.find_last_not_of(" \t\r");
    return std::string(line.substr(a, b - a + 1));
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& sourceName) {
    InputScript script;
    script.name = sourceName;
    int lineNumber = 0;
    size_t pos = 0;
    // A blank last line reaches the continue below and skips the break at the bottom; pos is then
    // one past the size, and this condition ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        try {
            auto tokens = Tokenize(line);
            if (tokens.empty()) continue;
            Reader r(std::move(tokens));
            const Token& at = r.Take("");
            if (at.quoted || at.text != "at") Fail("a line starts with 'at TIME', not '" + at.text + "'");
            const Token& time = r.Take("missing time after 'at'");
            Command c;
            c.line = lineNumber;
            if (!ToNumber(time.text, c.at) || c.at < 0)
                Fail("bad time '" + time.text + "' (seconds of game time, 0 or more)");
            ParseCommand(r, c);
            c.source = Trimmed(line);
            // Reached only when the whole line has parsed, so a half-filled command is never
            // stored.
            script.list.push_back(std::move(c));
        } catch (const LineError& e) {
            script.problems.push_back(sourceName + ":" + std::to_string(lineNumber) + ": " + e.what());
        }
        if (end == text.size()) break;
    }
    // The sort must be stable: lines timed 2, 1, 2 come out as the second, first and third. Errors
    // are not sorted and stay in line order.
    std::stable_sort(script.list.begin(), script.list.end(),
                     [](const Command& a, const Command& b) { return a.at < b.at; });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript script;
        script.name = path;
        script.problems.push_back(path + ": cannot read the file");
        return script;
    }
    std::ostringstream all;
    // An empty file gives an empty string, which parses to a script with no commands and no
    // errors.
    all << in.rdbuf();
    return Parse(all.str(), path);
}

}  // namespace engine
