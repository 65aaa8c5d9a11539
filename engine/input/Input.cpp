/*
 * Turns fed events into per-frame input state for game code to poll. The Feed functions pack their
 * arguments into an InputEvent, which is applied at once while the frame is open and otherwise
 * queued in `pending`. RollOver, run by the Input phase hook, clears the one-frame flags, drops
 * finished touches, replays the queue and opens the frame; the PointerEvents hook closes it. The
 * state belongs to the current engine's InputModule, which S looks up on each call.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtons = 3;

// Both flags can be set in one frame: a press and release between two roll-overs leave `held`
// false with `down` and `up` true, so a quick tap is still seen.
struct ButtonState {
    bool held = false;  // the physical state after this frame's events
    bool down = false;  // went down this frame
    bool up = false;    // came up this frame
};

struct TouchRecord {
    Touch touch;
    Vector2 frameStart;  // where the finger was at the start of this frame
    bool beganThisFrame = false;
    bool endedThisFrame = false;
};

enum class EventKind { Key, MousePosition, MouseButton, Scroll, Touch, Text };

struct InputEvent {
    EventKind kind = EventKind::Key;
    int code = 0;  // key, button or finger
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 value;
    std::string text;
};

struct InputState {
    std::array<ButtonState, kKeyCount> keys{};
    std::array<ButtonState, kMouseButtons> mouse{};
    Vector2 mousePos;
    Vector2 mouseFrameStart;
    Vector2 scroll;
    std::string text;
    std::vector<TouchRecord> touches;
    bool cursorLocked = false;
    bool cursorVisible = true;

    bool mouseAsTouch = false;
    bool mouseTouchDown = false;  // finger 0 is down for the mouse
    Vector2 fedMouse;             // the last mouse position fed, for the finger it stands for

    // Events that belong to a later frame: fed between frames, or held back so that a touch's
    // Began is seen before its next phase.
    std::vector<InputEvent> pending;
    // Between this frame's roll-over and the end of its Input phase events apply at once.
    bool open = false;
};

void RollOver();

// The input of one engine: a new engine starts from nothing held and nothing queued, and the cursor
// is the player's again.
struct InputModule final : EngineModule {
    explicit InputModule(Engine& engine) {
        engine.AddHook(FramePhase::Input, [] { RollOver(); });
        // From here on the frame's input stands still: events fed later wait for the next
        // RollOver, so code polling later in the frame sees one steady state.
        engine.AddHook(FramePhase::PointerEvents, [this] { state.open = false; });
    }

    InputState state;
};

InputState& S() {
    return Engine::Current().Module<InputModule>().state;
}

bool ValidKey(KeyCode k) {
    int i = static_cast<int>(k);
    // Zero is KeyCode::None, which is refused along with values from Count up.
    return i > 0 && i < kKeyCount;
}

TouchRecord* FindTouch(int fingerId) {
    for (auto& r : S().touches)
        if (r.touch.fingerId == fingerId) return &r;
    return nullptr;
}

void Press(ButtonState& b, bool down) {
    // A repeat of the current state changes nothing, so a key that auto-repeats while held does
    // not set `down` again.
    if (down == b.held) return;
    b.held = down;
    if (down)
        b.down = true;
    else
        b.up = true;
}

// A touch that began or ended this frame keeps that phase for the whole frame; whatever comes
// after it for the same finger waits for the next frame, as does anything queued behind it.
bool MustWait(const InputEvent& e) {
    // Keys and buttons need no wait, because their `down` and `up` can both show in one frame; a
    // touch has a single phase to show.
    if (e.kind != EventKind::Touch) return false;
    // An earlier event of this finger is already waiting, and overtaking it would put the finger's
    // phases out of order.
    for (const auto& p : S().pending)
        if (p.kind == EventKind::Touch && p.code == e.code) return true;
    const TouchRecord* r = FindTouch(e.code);
    return r && (r->beganThisFrame || r->endedThisFrame);
}

void ApplyTouch(const InputEvent& e) {
    auto& touches = S().touches;
    TouchRecord* r = FindTouch(e.code);
    if (!r) {
        // Only a new finger can start a touch; a stray move or end for an unknown finger is noise.
        if (e.phase != TouchPhase::Began) return;
        TouchRecord rec;
        rec.touch.fingerId = e.code;
        rec.touch.position = e.value;
        rec.touch.phase = TouchPhase::Began;
        rec.frameStart = e.value;
        rec.beganThisFrame = true;
        touches.push_back(rec);
        return;
    }
    r->touch.position = e.value;
    // Measured from the start of the frame, not from the last event, so moves add up: a finger
    // going from 10 to 14 and then 20 reports 10, not 6.
    r->touch.deltaPosition = e.value - r->frameStart;
    switch (e.phase) {
        case TouchPhase::Began:  // a second Began for a finger already down: the up was lost
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // The phase follows from the movement, not from what was fed: a finger back at its
            // starting point counts as Stationary.
            r->touch.phase =
                r->touch.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            r->touch.phase = e.phase;
            // The record stays in the list until the next RollOver, so the final phase can be read
            // for the rest of the frame.
            r->endedThisFrame = true;
            break;
    }
}

// Scroll and text add up over the frame, while the mouse position keeps only the latest value. Key
// and button codes index the arrays unchecked, since FeedKey and FeedMouseButton have already
// refused those out of range.
void Apply(const InputEvent& e) {
    InputState& s = S();
    switch (e.kind) {
        case EventKind::Key:
            Press(s.keys[e.code], e.down);
            break;
        case EventKind::MouseButton:
            Press(s.mouse[e.code], e.down);
            break;
        case EventKind::MousePosition:
            s.mousePos = e.value;
            break;
        case EventKind::Scroll:
            s.scroll += e.value;
            break;
        case EventKind::Text:
            s.text += e.text;
            break;
        case EventKind::Touch:
            ApplyTouch(e);
            break;
    }
}

void RollOver() {
    InputState& s = S();
    for (auto& k : s.keys)
        k.down = k.up = false;
    for (auto& b : s.mouse)
        b.down = b.up = false;
    // Has to come before the replay below, so that moves queued since the last frame count in this
    // frame's delta.
    s.mouseFrameStart = s.mousePos;
    s.scroll = Vector2::zero();
    s.text.clear();
    // Also before the replay: a finger that ended last frame must be gone, so that its queued
    // Began starts a new record.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (auto& r : s.touches) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = Vector2::zero();
        r.frameStart = r.touch.position;
        r.beganThisFrame = r.endedThisFrame = false;
    }
    std::vector<InputEvent> queued;
    // `pending` is emptied first because MustWait searches it for events held back in this same
    // pass. Take a finger fed Began, Moved and Ended between two frames: Began applies, Moved goes
    // back because the touch began this frame, and Ended goes back because Moved is waiting. The
    // next roll-over applies both, and the finger shows Ended.
    queued.swap(s.pending);
    for (auto& e : queued) {
        if (MustWait(e))
            s.pending.push_back(std::move(e));
        else
            Apply(e);
    }
    s.open = true;
}

void Feed(InputEvent e) {
    Input::EnsureInstalled();
    InputState& s = S();
    if (s.open && !MustWait(e))
        Apply(e);
    else
        s.pending.push_back(std::move(e));
}

// Null for a button outside 0 to 2; the Get functions turn that into false.
const ButtonState* Mouse(int button) {
    if (button < 0 || button >= kMouseButtons) return nullptr;
    Input::EnsureInstalled();
    return &S().mouse[button];
}

const ButtonState* Key(KeyCode k) {
    if (!ValidKey(k)) return nullptr;
    Input::EnsureInstalled();
    return &S().keys[static_cast<int>(k)];
}

// Indexed by KeyCode value, so the entries must keep the enum's order. One too many does not
// compile, but one too few leaves a null pointer at the end, which KeyFromName would compare with.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "None",    "LeftShift", "RightShift", "LeftControl", "Space",  "Escape", "Return", "Backspace", "Tab",
    "UpArrow", "DownArrow", "LeftArrow",  "RightArrow",  "A",      "B",      "C",      "D",         "E",
    "F",       "G",         "H",          "I",           "J",      "K",      "L",      "M",         "N",
    "O",       "P",         "Q",          "R",           "S",      "T",      "U",      "V",         "W",
    "X",       "Y",         "Z",          "Alpha0",      "Alpha1", "Alpha2", "Alpha3", "Alpha4",    "Alpha5",
    "Alpha6",  "Alpha7",    "Alpha8",     "Alpha9"};

}  // namespace

void Input::EnsureInstalled() {
    Engine::Current().Module<InputModule>();
}

bool Input::GetKey(KeyCode k) {
    const ButtonState* b = Key(k);
    return b && b->held;
}

bool Input::GetKeyDown(KeyCode k) {
    const ButtonState* b = Key(k);
    return b && b->down;
}

bool Input::GetKeyUp(KeyCode k) {
    const ButtonState* b = Key(k);
    return b && b->up;
}

Vector3 Input::mousePosition() {
    EnsureInstalled();
    return Vector3(S().mousePos, 0.0f);
}

Vector2 Input::mousePositionDelta() {
    EnsureInstalled();
    return S().mousePos - S().mouseFrameStart;
}

bool Input::GetMouseButton(int button) {
    const ButtonState* b = Mouse(button);
    return b && b->held;
}

bool Input::GetMouseButtonDown(int button) {
    const ButtonState* b = Mouse(button);
    return b && b->down;
}

bool Input::GetMouseButtonUp(int button) {
    const ButtonState* b = Mouse(button);
    return b && b->up;
}

Vector2 Input::mouseScrollDelta() {
    EnsureInstalled();
    return S().scroll;
}

int Input::touchCount() {
    EnsureInstalled();
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    EnsureInstalled();
    const auto& touches = S().touches;
    // An index out of range gives a default Touch, so a loop whose count has gone stale reads no
    // foreign memory.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)].touch;
}

// The reference is to the module's own string, which the next RollOver clears; copy it to keep the
// text longer.
const std::string& Input::inputString() {
    EnsureInstalled();
    return S().text;
}

bool Input::anyKeyDown() {
    EnsureInstalled();
    const InputState& s = S();
    // Mouse buttons count as keys here; touches do not.
    return std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& b) { return b.down; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& b) { return b.down; });
}

void Input::SetCursorLocked(bool locked) {
    EnsureInstalled();
    S().cursorLocked = locked;
}

bool Input::cursorLocked() {
    EnsureInstalled();
    return S().cursorLocked;
}

void Input::SetCursorVisible(bool visible) {
    EnsureInstalled();
    S().cursorVisible = visible;
}

bool Input::cursorVisible() {
    EnsureInstalled();
    return S().cursorVisible;
}

void Input::FeedKey(KeyCode k, bool down) {
    if (!ValidKey(k)) return;
    InputEvent e;
    e.kind = EventKind::Key;
    e.code = static_cast<int>(k);
    e.down = down;
    Feed(std::move(e));
}

void Input::FeedMousePosition(Vector2 pixels) {
    EnsureInstalled();
    InputState& s = S();
    // Kept apart from `mousePos`, which lags behind while the position event is queued.
    // FeedMouseButton needs the newest position for the touch it feeds.
    s.fedMouse = pixels;
    if (s.mouseAsTouch && s.mouseTouchDown) FeedTouch(0, TouchPhase::Moved, pixels);
    InputEvent e;
    e.kind = EventKind::MousePosition;
    e.value = pixels;
    Feed(std::move(e));
}

void Input::FeedMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    EnsureInstalled();
    InputState& s = S();
    if (s.mouseAsTouch) {
        // Only button 0 stands for the finger. `mouseTouchDown` follows what was fed, not what was
        // applied, so a repeated press or a release without a press feeds no touch.
        if (button != 0 || down == s.mouseTouchDown) return;
        s.mouseTouchDown = down;
        FeedTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, s.fedMouse);
        return;
    }
    InputEvent e;
    e.kind = EventKind::MouseButton;
    e.code = button;
    e.down = down;
    Feed(std::move(e));
}

void Input::FeedScroll(Vector2 delta) {
    EnsureInstalled();
    if (S().mouseAsTouch) return;
    InputEvent e;
    e.kind = EventKind::Scroll;
    e.value = delta;
    Feed(std::move(e));
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    InputEvent e;
    e.kind = EventKind::Touch;
    e.code = fingerId;
    e.phase = phase;
    e.value = position;
    Feed(std::move(e));
}

void Input::FeedText(std::string utf8) {
    if (utf8.empty()) return;
    InputEvent e;
    e.kind = EventKind::Text;
    e.text = std::move(utf8);
    Feed(std::move(e));
}

void Input::Reset() {
    InputState& s = S();
    bool open = s.open;
    bool mouseAsTouch = s.mouseAsTouch;
    // Held keys, touches, queued events and the cursor settings all go, without any `up` being
    // raised. `open` is kept because it belongs to the running frame: losing it would queue events
    // that should still apply now. `mouseAsTouch` is a chosen mode, not input.
    s = InputState{};
    s.open = open;
    s.mouseAsTouch = mouseAsTouch;
}

void Input::SetMouseActsAsTouch(bool on) {
    EnsureInstalled();
    InputState& s = S();
    if (s.mouseAsTouch == on) return;
    // A finger still down for the mouse would otherwise stay in the list with no mouse event left
    // to lift it. Canceled, unlike Ended, does not pass for a finished tap.
    if (s.mouseTouchDown) FeedTouch(0, TouchPhase::Canceled, s.fedMouse);
    s.mouseTouchDown = false;
    s.mouseAsTouch = on;
}

bool Input::mouseActsAsTouch() {
    EnsureInstalled();
    return S().mouseAsTouch;
}

KeyCode Input::KeyFromName(const std::string& name) {
    for (int i = 1; i < kKeyCount; ++i)
        if (name == kKeyNames[static_cast<size_t>(i)]) return static_cast<KeyCode>(i);
    // A bare digit works too: "7" gives Alpha0 + 7, which is Alpha7, because the digit keys follow
    // one another in order.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return KeyCode::None;
}

const char* Input::KeyName(KeyCode k) {
    int i = static_cast<int>(k);
    if (i < 0 || i >= kKeyCount) return "None";
    return kKeyNames[static_cast<size_t>(i)];
}

}  // namespace engine
