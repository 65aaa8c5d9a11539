/*
 * Plays a timed list of input commands into the engine from a hook in its Input phase. Each frame
 * it first continues or ends what earlier commands hold, then starts the commands that have come
 * due. A command that lasts over frames stays in `ongoing` until Continue returns false; the
 * others finish inside Start. Input is fed at the raw level, except that a click on an object
 * without a TouchControl goes through the event system.
 */
#include "engine/ui/InputScriptPlayer.h"

#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/touch/TouchControl.h"
#include "engine/ui/touch/VirtualInput.h"

namespace engine {

namespace {

using Command = InputScript::Command;
using Kind = InputScript::Kind;

// Steps of scaled time are floats summed in double; a command due at 1.0 must not wait a frame
// because fifty steps of 0.02 came to 0.99999998.
constexpr double kTimeSlack = 1e-5;

// Something a command holds down over several frames.
struct Ongoing {
    // Refers to the command that Start was given without copying it, so the script's list must
    // stay unchanged while the entry lives.
    const Command* command = nullptr;
    // The command's place in the script; it also makes the finger id unique and tells which
    // command owns the stick.
    int index = 0;
    int startFrame = 0;
    bool touch = false;  // a pointer command played as a touch
    int finger = 0;
    Vector2 at;  // the pointer's point
    // Set once a drag has moved to its last point; the release follows on the next frame.
    bool reachedEnd = false;
};

std::string Where(const InputScript& script, const Command& c) {
    return script.sourceName() + ":" + std::to_string(c.line) + ": ";
}

// Where a finger holding `target` goes down: the centre of a kit control's rectangle, or of a UI
// object's rectangle when the UI's topmost graphic there is the object or inside it.
bool HoldPoint(GameObject* target, Vector2& point) {
    // A kit control is taken at its centre without asking what is drawn on top.
    if (auto* control = target->GetComponent<TouchControl>()) {
        point = control->ScreenRect().center();
        return true;
    }
    RectTransform* rt = RectTransform::Of(target->transform());
    EventSystem* system = EventSystem::current();
    if (!rt || !system) return false;
    UISystem::Get().PrepareFrame();
    point = RectTransformUtility::WorldToScreenPoint(rt->TransformPoint(Vector3(rt->rect().center(), 0.0f)));
    GameObject* landed = system->Raycast(point).gameObject.get();
    return landed && landed->transform()->IsChildOf(target->transform());
}

}  // namespace

struct InputScriptPlayer::State {
    InputScript script;
    // The first command not started yet.
    size_t next = 0;
    // Counts commands started, including those that then log an error.
    int run = 0;
    std::vector<Ongoing> ongoing;
    std::map<int, Vector2> fingers;  // where each scripted finger is
    // Index of the latest Stick command still holding the stick, or -1.
    int stickOwner = -1;

    void Frame();
    void Start(const Command& c, int index);
    // False once the command has let go of everything it held.
    bool Continue(Ongoing& o);
    void PointerDown(Ongoing& o, Vector2 p);
    void PointerMove(Ongoing& o, Vector2 p);
    void PointerUp(Ongoing& o);
};

// Continuing comes before starting, so a command begun in this call is not ended by it, and its
// press lasts until a later one. Commands start in list order, and the loop stops at the first
// that is not due, so an entry behind it waits even if its own time has passed.
void InputScriptPlayer::State::Frame() {
    const double now = Time::timeAsDouble();
    std::erase_if(ongoing, [this](Ongoing& o) { return !Continue(o); });
    const auto& commands = script.commands();
    while (next < commands.size() && commands[next].at <= now + kTimeSlack) {
        int index = static_cast<int>(next++);
        ++run;
        Start(commands[static_cast<size_t>(index)], index);
    }
}

void InputScriptPlayer::State::PointerDown(Ongoing& o, Vector2 p) {
    o.at = p;
    // Chosen once at the press and kept, so the moves and the release go to the same device.
    o.touch = Application::isMobilePlatform();
    if (o.touch) {
        // Each command has its own index, so pointer commands that overlap in time play as
        // separate fingers.
        o.finger = kScriptFingerBase + o.index;
        Input::FeedTouch(o.finger, TouchPhase::Began, p);
    } else {
        // The position is fed before the button, so the press happens at the new point.
        Input::FeedMousePosition(p);
        Input::FeedMouseButton(o.command->kind == Kind::Drag ? o.command->button : 0, true);
    }
}

void InputScriptPlayer::State::PointerMove(Ongoing& o, Vector2 p) {
    o.at = p;
    if (o.touch)
        Input::FeedTouch(o.finger, TouchPhase::Moved, p);
    else
        Input::FeedMousePosition(p);
}

// A touch ends at the last point it was fed. Only a drag names its mouse button; other pointer
// commands use button 0, and the same choice is made at the press.
void InputScriptPlayer::State::PointerUp(Ongoing& o) {
    if (o.touch)
        Input::FeedTouch(o.finger, TouchPhase::Ended, o.at);
    else
        Input::FeedMouseButton(o.command->kind == Kind::Drag ? o.command->button : 0, false);
}

// Commands that need more frames are added to `ongoing`. One that cannot find or reach its target
// logs an error and returns before it is added, so nothing is left held.
void InputScriptPlayer::State::Start(const Command& c, int index) {
    if (Trace::On()) Trace::Emit("input", {{"line", c.line}, {"cmd", c.source}});
    Ongoing o;
    o.command = &c;
    o.index = index;
    o.startFrame = Time::frameCount();
    switch (c.kind) {
        case Kind::Click: {
            GameObject* target = GameObject::Find(c.text);
            if (!target) {
                Log::Error(Where(script, c) + "no active object named \"" + c.text + "\" to click");
                return;
            }
            // The kit's controls read the raw pointers, so they get a real press and release; the
            // rest of the UI is clicked through its event system, which says where a click landed.
            if (auto* control = target->GetComponent<TouchControl>()) {
                // Only the press is fed here; Continue releases it on the next frame.
                PointerDown(o, control->ScreenRect().center());
                ongoing.push_back(o);
            } else if (!EventSystem::ClickObject(target)) {
                Log::Error(Where(script, c) + "the click on \"" + c.text + "\" did not reach it");
            }
            return;
        }
        case Kind::HoldObject: {
            GameObject* target = GameObject::Find(c.text);
            if (!target) {
                Log::Error(Where(script, c) + "no active object named \"" + c.text + "\" to hold");
                return;
            }
            Vector2 point;
            if (!HoldPoint(target, point)) {
                Log::Error(Where(script, c) + "the hold on \"" + c.text + "\" did not reach it");
                return;
            }
            PointerDown(o, point);
            ongoing.push_back(o);
            return;
        }
        case Kind::Press:
        case Kind::Hold:
            Input::FeedKey(c.key, true);
            ongoing.push_back(o);
            return;
        case Kind::Drag:
            PointerDown(o, c.from);
            ongoing.push_back(o);
            return;
        case Kind::Stick:
            VirtualInput::HoldStick(c.from);
            // A newer stick command takes over from an older one. If command 3 holds from 1.0 to
            // 3.0 and command 5 from 2.0 to 4.0, the end of 3 leaves the stick alone and 5
            // releases it at 4.0.
            stickOwner = index;
            ongoing.push_back(o);
            return;
        case Kind::Touch: {
            auto known = fingers.find(c.finger);
            // Only Began may name a finger that is not down; a move or a lift needs an earlier
            // Began in the script.
            if (c.phase != TouchPhase::Began && known == fingers.end()) {
                Log::Error(Where(script, c) + "finger " + std::to_string(c.finger) + " is not down");
                return;
            }
            Vector2 p = c.hasPoint ? c.from : known->second;
            Input::FeedTouch(c.finger, c.phase, p);
            // A lifted or cancelled finger is forgotten, so its next command has to be Began
            // again.
            if (c.phase == TouchPhase::Ended || c.phase == TouchPhase::Canceled)
                fingers.erase(c.finger);
            else
                fingers[c.finger] = p;
            return;
        }
        case Kind::Type:
            Input::FeedText(c.text);
            return;
        case Kind::Scroll:
            Input::FeedScroll(c.from);
            return;
        case Kind::Background:
            Application::EnterBackground();
            return;
        case Kind::Foreground:
            Application::ReturnFromBackground();
            return;
        case Kind::Focus:
            Application::SetFocused(c.on);
            return;
        case Kind::Quit:
            Application::Quit();
            return;
    }
}

bool InputScriptPlayer::State::Continue(Ongoing& o) {
    const Command& c = *o.command;
    const double now = Time::timeAsDouble();
    const bool nextFrameOrLater = Time::frameCount() > o.startFrame;
    // Needs a later frame as well as the time, so even a zero-length hold is seen down for a
    // frame. A hold at 1.0 for 0.5 ends on the first later frame that reaches 1.5, less the slack.
    const bool timeUp = nextFrameOrLater && now + kTimeSlack >= c.at + c.duration;
    switch (c.kind) {
        case Kind::Click:
            PointerUp(o);
            return false;
        // A press ignores its duration and is let go the next time round.
        case Kind::Press:
            Input::FeedKey(c.key, false);
            return false;
        case Kind::Hold:
            if (!timeUp) return true;
            Input::FeedKey(c.key, false);
            return false;
        case Kind::HoldObject:
            if (!timeUp) return true;
            PointerUp(o);
            return false;
        case Kind::Drag: {
            // The final move and the release go out on separate frames, so the pointer is seen at
            // the end point before it lifts.
            if (o.reachedEnd) {
                PointerUp(o);
                return false;
            }
            // Progress counts from the scripted time, not from the frame the drag began on, so a
            // late start does not delay its end. A drag from (0, 0) to (100, 0) at 2.0 for 0.5 is
            // at (50, 0) when the time is 2.25. A zero duration skips the division and goes
            // straight to the end.
            double t = c.duration > 0 ? (now - c.at) / c.duration : 1.0;
            if (timeUp || t >= 1.0) {
                PointerMove(o, c.to);
                o.reachedEnd = true;
            } else {
                PointerMove(o, Vector2::Lerp(c.from, c.to, static_cast<float>(t)));
            }
            return true;
        }
        case Kind::Stick:
            if (!timeUp) return true;
            if (stickOwner == o.index) {
                VirtualInput::ReleaseStick();
                stickOwner = -1;
            }
            return false;
        // The remaining kinds finish inside Start and are not added to `ongoing`.
        default:
            return false;
    }
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : state(std::make_shared<State>()) {
    state->script = std::move(script);
    // The roll-over and the kit go first, so what the script feeds is this frame's input.
    Input::EnsureInstalled();
    VirtualInput::EnsureInstalled();
    engine = &Engine::Current();
    // The hook's function keeps the only lasting reference to this marker. When the engine drops
    // the hook, the token expires, which tells the destructor not to use `engine` any more.
    auto alive = std::make_shared<const int>(0);
    token = alive;
    // The hook shares ownership of the state and does not refer to the player itself.
    hook = engine->AddHook(FramePhase::Input, [s = state, alive] { s->Frame(); });
}

InputScriptPlayer::~InputScriptPlayer() {
    if (!token.expired()) engine->RemoveHook(hook);
}

// Having started the last command is not enough: holds and drags must have let go too. A finger
// that Touch commands left down does not count.
bool InputScriptPlayer::finished() const {
    return state->next >= state->script.commands().size() && state->ongoing.empty();
}

int InputScriptPlayer::commandsRun() const {
    return state->run;
}

}  // namespace engine
