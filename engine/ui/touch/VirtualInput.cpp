#include "engine/ui/touch/VirtualInput.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/touch/Joystick.h"
#include "engine/ui/touch/LookTrackpad.h"
#include "engine/ui/touch/VirtualButton.h"

namespace engine {

namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

struct ButtonRecord {
    bool held = false;
    bool down = false;
    bool up = false;
    bool heldNow = false;  // gathered during a refresh, then advanced to

    void Advance(bool now) {
        down = now && !held;
        up = !now && held;
        held = now;
    }
};

// The desktop keys behind the named buttons.
const std::map<std::string, KeyCode>& ButtonKeys() {
    static const std::map<std::string, KeyCode> keys = {{"Jump", KeyCode::Space}};
    return keys;
}

struct KitState {
    std::vector<Ref<TouchControl>> controls;  // in the order they were enabled
    std::unordered_map<std::string, float> axes;
    std::map<std::string, ButtonRecord> buttons;
    std::array<ButtonRecord, kKeyCount> keys{};  // keys that on-screen buttons stand for
    std::optional<Vector2> stick;
    float sensitivity = VirtualInput::kDefaultLookSensitivity;
    std::set<std::string> warned;
    std::set<std::string> joystickAxes;  // every axis a joystick has named: zero while it is hidden
    int refreshedFrame = -1;
    // Working lists of a refresh, kept so that a steady frame allocates nothing.
    std::vector<TouchControl*> live;
    std::vector<TouchControl::Pointer> pointers;
    std::vector<const std::string*> steered;
};

// The kit's state in one engine; VirtualInput::EnsureInstalled makes it with its frame hook.
struct KitModule final : EngineModule {
    explicit KitModule(Engine&) {}

    KitState state;
};

KitState& S() {
    VirtualInput::EnsureInstalled();
    return Engine::Current().FindModule<KitModule>()->state;
}

// The frame's pointers: the touches when there are any, else (on a desktop) the mouse's left
// button; never both.
void GatherPointers(std::vector<TouchControl::Pointer>& out) {
    out.clear();
    int count = Input::touchCount();
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            Touch t = Input::GetTouch(i);
            TouchControl::Pointer p;
            p.id = t.fingerId;
            p.position = t.position;
            p.began = t.phase == TouchPhase::Began;
            p.ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            p.delta = p.began ? Vector2::zero() : t.deltaPosition;
            out.push_back(p);
        }
        return;
    }
    if (Application::isMobilePlatform()) return;
    bool held = Input::GetMouseButton(0);
    bool down = Input::GetMouseButtonDown(0);
    bool up = Input::GetMouseButtonUp(0);
    if (!held && !down && !up) return;
    TouchControl::Pointer p;
    p.id = TouchControl::kMousePointer;
    Vector3 m = Input::mousePosition();
    p.position = {m.x, m.y};
    p.began = down;
    p.ended = !held;
    p.delta = p.began ? Vector2::zero() : Input::mousePositionDelta();
    out.push_back(p);
}

void Warn(const std::string& what, const std::string& name) {
    if (S().warned.insert(what + name).second)
        Log::Warning("VirtualInput: there is no " + what + " named \"" + name + "\".");
}

}  // namespace

void VirtualInput::Refresh() {
    KitState& s = S();
    // Once a frame, however it was reached: a second pass would eat this frame's button edges.
    if (s.refreshedFrame == Time::frameCount()) return;
    s.refreshedFrame = Time::frameCount();
    std::erase_if(s.controls, [](const Ref<TouchControl>& c) { return !c; });
    std::vector<TouchControl*>& live = s.live;
    live.clear();
    for (const auto& c : s.controls)
        if (c->isActiveAndEnabled()) live.push_back(c.get());

    // Pointers: the held ones follow their control (or are let go), then new ones find a control.
    GatherPointers(s.pointers);
    const std::vector<TouchControl::Pointer>& pointers = s.pointers;
    auto find = [&pointers](int id) -> const TouchControl::Pointer* {
        for (const auto& p : pointers)
            if (p.id == id) return &p;
        return nullptr;
    };
    for (TouchControl* c : live)
        c->OnFrameStart();
    for (TouchControl* c : live) {
        if (!c->IsPressed()) continue;
        const TouchControl::Pointer* p = find(c->held.id);
        if (!p) {
            c->Release();
            continue;
        }
        c->Follow(*p);
        if (p->ended) c->Release();
    }
    for (const auto& p : pointers) {
        if (!p.began) continue;
        bool taken =
            std::any_of(live.begin(), live.end(), [&p](TouchControl* c) { return c->held.id == p.id; });
        if (taken) continue;
        for (TouchControl* c : live) {
            if (c->IsPressed() || !c->Accepts(p)) continue;
            c->Take(p);
            if (p.ended) c->Release();
            break;
        }
    }

    const bool desktop = !Application::isMobilePlatform();

    // Axes. Every name the map holds is one a refresh sets or a joystick's (read as zero when
    // absent), so zeroing them reads the same as starting afresh, without new entries each frame.
    for (auto& [name, value] : s.axes)
        value = 0.0f;
    auto key = [](KeyCode k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    float h = 0.0f, v = 0.0f;
    if (desktop) {
        h = std::max(key(KeyCode::D), key(KeyCode::RightArrow)) -
            std::max(key(KeyCode::A), key(KeyCode::LeftArrow));
        v = std::max(key(KeyCode::W), key(KeyCode::UpArrow)) -
            std::max(key(KeyCode::S), key(KeyCode::DownArrow));
    }
    s.axes["Horizontal"] = h;
    s.axes["Vertical"] = v;
    // Axes a held joystick has set this frame: the first one wins.
    std::vector<const std::string*>& steered = s.steered;
    steered.clear();
    auto steer = [&steered](const std::string& axis) {
        for (const std::string* name : steered)
            if (*name == axis) return false;
        steered.push_back(&axis);
        return true;
    };
    for (TouchControl* c : live) {
        if (c->kind() != TouchControl::Kind::Joystick) continue;
        auto* j = static_cast<Joystick*>(c);
        s.axes.try_emplace(j->horizontalAxisName, 0.0f);
        s.axes.try_emplace(j->verticalAxisName, 0.0f);
        s.joystickAxes.insert(j->horizontalAxisName);
        s.joystickAxes.insert(j->verticalAxisName);
        if (!j->IsPressed()) continue;
        if (steer(j->horizontalAxisName)) s.axes[j->horizontalAxisName] = j->value().x;
        if (steer(j->verticalAxisName)) s.axes[j->verticalAxisName] = j->value().y;
    }
    if (s.stick) {
        s.axes["Horizontal"] = s.stick->x;
        s.axes["Vertical"] = s.stick->y;
    }
    Vector2 look;
    bool mouseOnTrackpad = false;
    for (TouchControl* c : live) {
        if (c->kind() != TouchControl::Kind::LookTrackpad) continue;
        auto* pad = static_cast<LookTrackpad*>(c);
        if (!pad->IsPressed()) continue;
        look += pad->delta();
        mouseOnTrackpad |= pad->heldPointer().id == TouchControl::kMousePointer;
    }
    if (desktop && Input::touchCount() == 0 && !mouseOnTrackpad && Input::GetMouseButton(1))
        look += Input::mousePositionDelta();
    s.axes["Mouse X"] = look.x * s.sensitivity;
    s.axes["Mouse Y"] = look.y * s.sensitivity;

    // Buttons. A key tapped between two frames (down and up at once) still holds for one frame.
    auto keyHeld = [](KeyCode k) { return Input::GetKey(k) || Input::GetKeyDown(k); };
    for (auto& [name, record] : s.buttons)
        record.heldNow = false;
    for (const auto& [name, k] : ButtonKeys())
        s.buttons[name].heldNow = desktop && keyHeld(k);
    std::array<bool, kKeyCount> keysHeld{};
    for (TouchControl* c : live) {
        if (c->kind() != TouchControl::Kind::Button) continue;
        auto* b = static_cast<VirtualButton*>(c);
        ButtonRecord& record = s.buttons[b->buttonName];
        record.heldNow = record.heldNow || b->isHeld();
        int k = static_cast<int>(b->key);
        if (k > 0 && k < kKeyCount)
            keysHeld[static_cast<size_t>(k)] = keysHeld[static_cast<size_t>(k)] || b->isHeld();
    }
    for (auto& [name, record] : s.buttons)
        record.Advance(record.heldNow);
    for (size_t k = 0; k < s.keys.size(); ++k)
        s.keys[k].Advance(keysHeld[k]);
}

void VirtualInput::EnsureInstalled() {
    Engine& engine = Engine::Current();
    if (engine.FindModule<KitModule>()) return;
    engine.Module<KitModule>();
    // The kit reads the settled input state, so its work follows the Input phase.
    Input::EnsureInstalled();
    engine.AddHook(FramePhase::PointerEvents, [] { Refresh(); });
    // A first reader in the middle of a frame sees that frame's state, not zeros.
    Refresh();
}

void VirtualInput::Register(TouchControl* control) {
    EnsureInstalled();
    auto& controls = S().controls;
    if (std::find(controls.begin(), controls.end(), Ref<TouchControl>(control)) == controls.end())
        controls.emplace_back(control);
}

void VirtualInput::Unregister(TouchControl* control) {
    // Nothing to forget in an engine where the kit never ran.
    auto* kit = Engine::Current().FindModule<KitModule>();
    if (!kit) return;
    std::erase(kit->state.controls, Ref<TouchControl>(control));
}

float VirtualInput::GetAxisRaw(const std::string& name) {
    EnsureInstalled();
    const auto& axes = S().axes;
    auto it = axes.find(name);
    if (it != axes.end()) return it->second;
    if (S().joystickAxes.contains(name)) return 0.0f;
    Warn("axis", name);
    return 0.0f;
}

float VirtualInput::GetAxis(const std::string& name) {
    return GetAxisRaw(name);
}

namespace {

const ButtonRecord* FindButton(const std::string& name) {
    VirtualInput::EnsureInstalled();
    const auto& buttons = S().buttons;
    auto it = buttons.find(name);
    if (it != buttons.end()) return &it->second;
    if (!ButtonKeys().contains(name)) Warn("button", name);
    return nullptr;
}

const ButtonRecord* VirtualKey(KeyCode k) {
    int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeyCount) return nullptr;
    VirtualInput::EnsureInstalled();
    return &S().keys[static_cast<size_t>(i)];
}

}  // namespace

bool VirtualInput::GetButton(const std::string& name) {
    const ButtonRecord* b = FindButton(name);
    return b && b->held;
}

bool VirtualInput::GetButtonDown(const std::string& name) {
    const ButtonRecord* b = FindButton(name);
    return b && b->down;
}

bool VirtualInput::GetButtonUp(const std::string& name) {
    const ButtonRecord* b = FindButton(name);
    return b && b->up;
}

bool VirtualInput::GetKey(KeyCode k) {
    const ButtonRecord* b = VirtualKey(k);
    return Input::GetKey(k) || (b && b->held);
}

bool VirtualInput::GetKeyDown(KeyCode k) {
    const ButtonRecord* b = VirtualKey(k);
    return Input::GetKeyDown(k) || (b && b->down);
}

bool VirtualInput::GetKeyUp(KeyCode k) {
    const ButtonRecord* b = VirtualKey(k);
    return Input::GetKeyUp(k) || (b && b->up);
}

namespace {

GameObject* FindNamed(Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name && !t->gameObject()->IsDestroying()) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FindNamed(t->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

GameObject* VirtualInput::panel() {
    for (Scene* scene : Engine::Current().LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            if (GameObject* found = FindNamed(scene->GetRoot(i)->transform(), kPanelName)) return found;
    return nullptr;
}

float VirtualInput::lookSensitivity() {
    EnsureInstalled();
    return S().sensitivity;
}

void VirtualInput::SetLookSensitivity(float sensitivity) {
    EnsureInstalled();
    S().sensitivity = sensitivity;
}

void VirtualInput::HoldStick(Vector2 deflection) {
    EnsureInstalled();
    if (deflection.sqrMagnitude() > 1.0f) deflection = deflection.normalized();
    S().stick = deflection;
}

void VirtualInput::ReleaseStick() {
    EnsureInstalled();
    S().stick.reset();
}

}  // namespace engine
