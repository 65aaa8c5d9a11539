/*
 * Turns mouse and touch input into pointer events on UI objects. Each frame ProcessFrame takes the
 * touches, or the mouse when there are none, through ProcessPointer, which raycasts and then
 * settles enter and exit, press, drag and release in that order; the focused input field gets the
 * keyboard afterwards. `pointers` carries each pointer's state between frames, and Press fills in
 * the targets that Drag and Release rely on. Handlers may change the scene while events go out, so
 * objects are kept by handle and OnDisable puts off its clean-up while `processing` is set. Tap
 * sends a whole click through the same steps with data of its own.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

constexpr double kDoubleClickTime = 0.3;  // unscaled seconds between presses that count as one series

// A null or dying object, or one with no enabled component that wants this type, gives an empty
// list, which tells GetEventHandler to look further up.
std::vector<PointerEventHandler*> HandlersOn(GameObject* object, PointerEventType type) {
    std::vector<PointerEventHandler*> out;
    if (!object || object->IsDestroying()) return out;
    for (const auto& c : object->components()) {
        if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerEventHandler*>(c.get());
        if (h && h->HandlesPointerEvent(type)) out.push_back(h);
    }
    return out;
}

// Nearest first, beginning with the object itself; null gives an empty chain.
std::vector<Ref<GameObject>> ChainUp(GameObject* object) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* go = object; go; go = detail::ParentOf(*go))
        chain.emplace_back(go);
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

}  // namespace

// Pointers, selection and the cached raycast are left out, so a copy starts with no input under
// way.
EventSystem::EventSystem(const EventSystem& other)
    : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold) {}

EventSystem* EventSystem::current() {
    return UISystem::Get().CurrentEventSystem();
}

void EventSystem::OnEnable() {
    UISystem::Get().Add(this);
}

void EventSystem::OnDisable() {
    // A handler may switch the event system off while it dispatches: let go once it is done.
    if (processing) {
        releaseWhenDone = true;
    } else {
        ReleaseAll();
    }
    SetSelectedGameObject(nullptr);
    if (UISystem* ui = UISystem::Find()) ui->Remove(this);
}

// ---- dispatch

bool EventSystem::Execute(GameObject* object, PointerEventType type, PointerEventData& data) {
    std::vector<PointerEventHandler*> handlers = HandlersOn(object, type);
    if (handlers.empty()) return false;
    // By handle: a handler may destroy or switch off the next one.
    std::vector<Ref<Component>> alive;
    for (PointerEventHandler* h : handlers)
        alive.emplace_back(dynamic_cast<Component*>(h));
    for (const Ref<Component>& ref : alive) {
        Component* c = ref.get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        dynamic_cast<PointerEventHandler*>(c)->OnPointerEvent(type, data);
    }
    // True means that handlers were found at the start, even if some were gone by their turn.
    return true;
}

GameObject* EventSystem::GetEventHandler(GameObject* object, PointerEventType type) {
    for (GameObject* go = object; go; go = detail::ParentOf(*go)) {
        if (!HandlersOn(go, type).empty()) return go;
    }
    return nullptr;
}

// Only the nearest object with a handler gets the event; it does not carry on to those above.
// Press uses the returned object as the press target.
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, PointerEventType type, PointerEventData& data) {
    GameObject* handler = GetEventHandler(object, type);
    if (handler) Execute(handler, type, data);
    return handler;
}

// ---- raycasts

namespace {

// The graphic of a draw item when the pointer at `screenPosition` hits it, else nullptr.
Graphic* HitBy(const UIDrawItem& item, Vector2 screenPosition) {
    Graphic* g = item.graphic.get();
    if (!g || !item.blocksRaycasts || !g->raycastTarget || g->IsDestroying() || !g->isActiveAndEnabled())
        return nullptr;
    if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), screenPosition))
        return nullptr;
    return g;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> hits;
    const std::vector<UIDrawItem>& list = UISystem::Get().DrawList();
    // Counts down from the end because later items are drawn on top, so the topmost hit comes
    // first. Testing before the decrement visits 2, 1, 0 for three items and nothing for an empty
    // list.
    for (size_t i = list.size(); i-- > 0;) {
        if (Graphic* g = HitBy(list[i], screenPosition))
            hits.push_back(RaycastResult{Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), screenPosition,
                                         list[i].sortingOrder, static_cast<int>(i)});
    }
    return hits;
}

// The first of RaycastAll's hits, found without building the list (it runs for every pointer on
// every frame).
RaycastResult EventSystem::Raycast(Vector2 screenPosition) const {
    const std::vector<UIDrawItem>& list = UISystem::Get().DrawList();
    for (size_t i = list.size(); i-- > 0;) {
        if (Graphic* g = HitBy(list[i], screenPosition))
            return RaycastResult{Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), screenPosition,
                                 list[i].sortingOrder, static_cast<int>(i)};
    }
    return RaycastResult{};
}

// Returns the previous result while the position and everything gathered in `hitInputs` match the
// last raycast, which saves the rectangle tests. There is one cache for all pointers, so two
// fingers at different positions each cause a new raycast.
RaycastResult EventSystem::PointerRaycast(Vector2 screenPosition) {
    const std::vector<UIDrawItem>& list = UISystem::Get().DrawList();
    hitInputs.clear();
    for (const UIDrawItem& item : list) {
        HitInput in;
        Graphic* g = item.graphic.get();
        if (g && item.blocksRaycasts && g->raycastTarget && !g->IsDestroying() && g->isActiveAndEnabled()) {
            in.graphic = g->CreationOrder();
            in.sortingOrder = item.sortingOrder;
            if (const RectTransform* rt = g->rectTransform()) {
                in.rectTransform = rt->CreationOrder();
                in.worldVersion = rt->worldVersion();
                in.rect = rt->rect();
            }
        }
        // An item that can't be hit still adds a default entry, so entries line up with the draw
        // list and an item that becomes hittable shows up as a difference.
        hitInputs.push_back(in);
    }
    // A UI that moves, resizes, shows, hides or reorders under a still pointer reads differently
    // here and is hit-tested again, so enter and exit still follow it.
    const bool same = lastRaycastValid && screenPosition == lastRaycastPosition && hitInputs == lastHitInputs;
    if (!same) {
        lastRaycast = Raycast(screenPosition);
        lastRaycastPosition = screenPosition;
        lastRaycastValid = true;
        // Swapping makes the new inputs the ones to compare with and keeps both buffers' storage
        // for reuse.
        std::swap(hitInputs, lastHitInputs);
    }
    return lastRaycast;
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, p] : pointers) {
        // `live` marks pointers processed in the latest pass, so a mouse left idle during touches
        // does not count, while a finger that has just lifted still does.
        if (p.live && p.data.pointerCurrentRaycast.gameObject) return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.live &&
           static_cast<bool>(it->second.data.pointerCurrentRaycast.gameObject);
}

// ---- selection

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A call made from inside OnSelect or OnDeselect is ignored, so the callbacks cannot recurse
    // through here.
    if (selecting) return;
    Ref<GameObject> next(object);
    if (next == selected) return;
    selecting = true;
    Ref<GameObject> previous = selected;
    // Stored before the callbacks run, so they already see the new selection.
    selected = next;
    if (GameObject* old = previous.get()) {
        for (Selectable* s : old->GetComponents<Selectable>())
            s->OnDeselect();
    }
    if (GameObject* now = selected.get()) {
        for (Selectable* s : now->GetComponents<Selectable>())
            s->OnSelect();
    }
    selecting = false;
}

// Clears the selection when the nearest enabled selectable at or above the hit is not the selected
// object. Press calls this before PointerDown, so a handler that selects something on the press
// has the last word.
void EventSystem::DeselectUnlessOn(GameObject* hit) {
    GameObject* selectable = nullptr;
    for (GameObject* go = hit; go && !selectable; go = detail::ParentOf(*go)) {
        for (Selectable* s : go->GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) selectable = go;
        }
    }
    if (selectable != selected.get()) SetSelectedGameObject(nullptr);
}

// ---- pointers

void EventSystem::ProcessFrame() {
    processing = true;
    ProcessPointers();
    processing = false;
    // A handler switched the system off during the pass. The pointers are let go now that nothing
    // is walking them, and the keyboard is left alone.
    if (releaseWhenDone) {
        releaseWhenDone = false;
        ReleaseAll();
        return;
    }
    // Read after the pointers, so a focus change made by their handlers counts for this frame's
    // keys.
    if (InputField* field = UISystem::Get().focusedField.get()) {
        field->ProcessKeyboard(Input::inputString(), Input::GetKeyDown(KeyCode::Backspace),
                               Input::GetKeyDown(KeyCode::Return));
    }
}

void EventSystem::ProcessPointers() {
    // Pointers let go of last frame are gone now.
    for (auto it = pointers.begin(); it != pointers.end();) {
        // A lifted finger is kept until the next pass, so queries made in between still find it.
        // The mouse entry stays for good, until ReleaseAll clears the map.
        if (it->second.released && it->first != PointerEventData::kMousePointerId) {
            it = pointers.erase(it);
        } else {
            it->second.released = false;
            it->second.live = false;
            ++it;
        }
    }
    if (Input::touchCount() > 0) {
        ProcessTouches();
    } else {
        // Fingers that vanished without ending let go where they were.
        for (auto& [id, p] : pointers) {
            // A release without cancel at the last known position, so a click can still come of
            // it.
            if (id != PointerEventData::kMousePointerId && p.pressed)
                ProcessPointer(p, p.data.position, false, true, false);
        }
        ProcessMouse();
    }
}

void EventSystem::ProcessTouches() {
    std::vector<int> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        seen.push_back(t.fingerId);
        bool isNew = pointers.find(t.fingerId) == pointers.end();
        Pointer& p = pointers[t.fingerId];
        if (isNew) {
            p.data.pointerId = t.fingerId;
            // Seeding the position makes the first delta zero instead of a jump from the default
            // position.
            p.data.position = t.position;
        }
        bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(p, t.position, t.phase == TouchPhase::Began, ends, t.phase == TouchPhase::Canceled);
    }
    for (auto& [id, p] : pointers) {
        bool present = std::find(seen.begin(), seen.end(), id) != seen.end();
        // This finger left the list without reporting an end; without a release here it would stay
        // pressed while other touches go on.
        if (!present && id != PointerEventData::kMousePointerId && p.pressed)
            ProcessPointer(p, p.data.position, false, true, false);
    }
}

void EventSystem::ProcessMouse() {
    Vector3 m = Input::mousePosition();
    bool isNew = pointers.find(PointerEventData::kMousePointerId) == pointers.end();
    Pointer& p = pointers[PointerEventData::kMousePointerId];
    if (isNew) {
        p.data.pointerId = PointerEventData::kMousePointerId;
        p.data.position = Vector2(m.x, m.y);
    }
    bool press = Input::GetMouseButtonDown(0) && !p.pressed;
    // The second test catches a button that came up while the mouse was not being processed, such
    // as during touches. A press and release within one frame set both flags, and ProcessPointer
    // takes them in that order.
    bool release = Input::GetMouseButtonUp(0) || (p.pressed && !press && !Input::GetMouseButton(0));
    ProcessPointer(p, Vector2(m.x, m.y), press, release, false);
}

// Enter and exit go first, so a press reaches an object that has already been entered. In the
// frame of the press Drag has nothing to do, as Press has zeroed the delta. A release without a
// press before it is ignored.
void EventSystem::ProcessPointer(Pointer& p, Vector2 position, bool press, bool release, bool cancel) {
    PointerEventData& data = p.data;
    p.live = true;
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = PointerRaycast(position);
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
    if (press) {
        Press(data);
        p.pressed = true;
    }
    if (p.pressed) Drag(data);
    if (release && p.pressed) {
        Release(data, cancel);
        p.pressed = false;
        p.released = true;
        // A finger that lifts leaves everything it was over; the mouse stays where it is.
        if (data.pointerId != PointerEventData::kMousePointerId) HandleEnterExit(data, nullptr);
    }
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* entered) {
    Ref<GameObject> next(entered);
    // Staying on the same object needs no events. A null `next` goes on, which also clears a
    // pointerEnter whose object has gone.
    if (next == data.pointerEnter && next) return;
    std::vector<Ref<GameObject>> oldChain = ChainUp(data.pointerEnter.get());
    std::vector<Ref<GameObject>> newChain = ChainUp(entered);
    data.pointerEnter = next;
    for (const Ref<GameObject>& go : oldChain) {
        // Moving between two children of one panel exits the first child and enters the second;
        // the panel is in both chains and gets neither event.
        if (!Contains(newChain, go)) Execute(go.get(), PointerEventType::PointerExit, data);
    }
    for (const Ref<GameObject>& go : newChain) {
        if (!Contains(oldChain, go)) Execute(go.get(), PointerEventType::PointerEnter, data);
    }
}

void EventSystem::Press(PointerEventData& data) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Set before InitializePotentialDrag goes out, so a handler of that event can turn the
    // threshold off.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();

    DeselectUnlessOn(hit);
    GameObject* pressed = ExecuteHierarchy(hit, PointerEventType::PointerDown, data);
    // With no PointerDown handler at or above the hit, the click handler becomes the press target,
    // so Release can still match it.
    if (!pressed) pressed = GetEventHandler(hit, PointerEventType::PointerClick);

    double now = Engine::Current().time.unscaledTime;
    if (pressed && Ref<GameObject>(pressed) == data.pointerPress && now - data.clickTime < kDoubleClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;

    // Looked up once, at the press: the drag stays with this object wherever the pointer goes.
    data.pointerDrag = GetEventHandler(hit, PointerEventType::Drag);
    if (GameObject* drag = data.pointerDrag.get())
        Execute(drag, PointerEventType::InitializePotentialDrag, data);
}

void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag || data.delta.sqrMagnitude() == 0.0f) return;
    if (!data.dragging) {
        float moved = (data.pressPosition - data.position).sqrMagnitude();
        // Compares squares, which saves a root: with a threshold of 10, a move of (6, 8) gives 36
        // + 64 = 100, which is not below 100, so the drag begins.
        if (data.useDragThreshold && moved < pixelDragThreshold * pixelDragThreshold) return;
        Execute(drag, PointerEventType::BeginDrag, data);
        data.dragging = true;
    }
    // Dragging something other than what took the press ends that press without a click.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        Execute(data.pointerPress.get(), PointerEventType::PointerUp, data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute(drag, PointerEventType::Drag, data);
}

void EventSystem::Release(PointerEventData& data, bool cancel) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (cancel) ExecuteHierarchy(data.rawPointerPress.get(), PointerEventType::Cancel, data);
    if (GameObject* pressed = data.pointerPress.get()) Execute(pressed, PointerEventType::PointerUp, data);
    GameObject* clickHandler = GetEventHandler(over, PointerEventType::PointerClick);
    // The click handler under the pointer now must be the object that took the press. Sliding off
    // a button before letting go gives no click, while moving between its children does not
    // matter. pointerPress is read again because a PointerUp handler may have destroyed the
    // object.
    if (!cancel && data.eligibleForClick && data.pointerPress && data.pointerPress.get() == clickHandler)
        Execute(clickHandler, PointerEventType::PointerClick, data);
    // EndDrag comes after PointerUp and the click, and `dragging` is cleared only afterwards, so
    // those handlers can still tell that a drag was under way.
    if (data.dragging && data.pointerDrag) Execute(data.pointerDrag.get(), PointerEventType::EndDrag, data);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::ReleaseAll() {
    for (auto& [id, p] : pointers) {
        // Released as cancelled, so letting go here cannot cause a click.
        if (p.pressed) Release(p.data, true);
        HandleEnterExit(p.data, nullptr);
    }
    pointers.clear();
}

// ---- scripted clicks

RaycastResult EventSystem::Tap(Vector2 screenPosition) {
    UISystem::Get().PrepareFrame();
    bool wasProcessing = processing;
    // Makes OnDisable put off its release if a handler switches the system off. For a Tap made
    // from inside another dispatch the flag was already set, and the outer pass does the clean-up.
    processing = true;
    // Kept outside `pointers`, so the presses and hover state of real pointers are not
    // overwritten. The selection is shared, though, and Press may clear it.
    PointerEventData data;
    data.pointerId = PointerEventData::kScriptedPointerId;
    data.position = screenPosition;
    // Raycast rather than PointerRaycast, which leaves the cached result for real pointers as it
    // was.
    data.pointerCurrentRaycast = Raycast(screenPosition);
    RaycastResult hit = data.pointerCurrentRaycast;
    HandleEnterExit(data, hit.gameObject.get());
    Press(data);
    Release(data, false);
    HandleEnterExit(data, nullptr);
    processing = wasProcessing;
    if (!processing && releaseWhenDone) {
        releaseWhenDone = false;
        ReleaseAll();
    }
    return hit;
}

bool EventSystem::ClickObject(std::string_view objectName) {
    GameObject* object = GameObject::Find(objectName);
    if (!object) {
        Log::Warning("There is no active object named \"" + std::string(objectName) + "\" to click.");
        return false;
    }
    return ClickObject(object);
}

bool EventSystem::ClickObject(GameObject* object) {
    if (!object || object->IsDestroying()) {
        Log::Warning("There is no object to click.");
        return false;
    }
    const std::string quoted = "\"" + object->name() + "\"";
    if (!object->activeInHierarchy()) {
        Log::Warning("Can't click " + quoted + ": it is not active.", object);
        return false;
    }
    EventSystem* system = current();
    if (!system) {
        Log::Error("There is no EventSystem to click " + quoted + " with.", object);
        return false;
    }
    RectTransform* rt = RectTransform::Of(object->transform());
    if (!rt) {
        Log::Warning("Can't click " + quoted + ": it is not a UI object.", object);
        return false;
    }
    // Brings the layout up to date before the rectangle is read, since the click position is
    // worked out from it.
    UISystem::Get().PrepareFrame();
    Vector3 centre = rt->TransformPoint(Vector3(rt->rect().center(), 0.0f));
    RaycastResult hit = system->Tap(RectTransformUtility::WorldToScreenPoint(centre));
    GameObject* landed = hit.gameObject.get();
    // The click goes to whatever is on top at the centre, so landing on a child such as a label
    // counts, while a covered object gives a warning and false even though the covering one was
    // clicked.
    if (landed && landed->transform()->IsChildOf(object->transform())) return true;
    Log::Warning(
        "The click on " + quoted + " landed on " + (landed ? "\"" + landed->name() + "\"" : "nothing") + ".",
        object);
    return false;
}

}  // namespace engine
