#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerEventHandler.h"

namespace engine {

// Turns the pointers into UI events. Each frame (before any Update) it raycasts every pointer
// against the draw list, topmost graphic first, and dispatches enter and exit, down, up, click (a
// down and an up on the same handler), drag (begin, drag, end, once the pointer has moved
// pixelDragThreshold pixels from the press) and cancel. The pointers are the touches when there
// are any, else the left mouse button, never both; each finger is its own pointer, so a held
// button keeps its press while another finger drags elsewhere. It also keeps the selected object
// and feeds the keyboard to the focused input field.
//
// There is normally one, made with the scene; without one the UI gets no pointer events.
class EventSystem : public Behaviour {
public:
    PLEXO_COMPONENT(EventSystem, 0)
    EventSystem() = default;
    EventSystem(const EventSystem& other);

    // The most recently enabled event system, or nullptr.
    static EventSystem* current();

    // Set with the scene.
    float pixelDragThreshold = 10.0f;

    GameObject* currentSelectedGameObject() const { return selected.get(); }
    void SetSelectedGameObject(GameObject* object);

    // Whether a pointer of this frame (the mouse, or any touch) is over a graphic that takes the
    // pointer; with an id, that pointer (PointerEventData::kMousePointerId, or a finger id).
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Every graphic under the screen point that takes the pointer, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // The topmost one (invalid when there is none).
    RaycastResult Raycast(Vector2 screenPosition) const;

    // Presses and releases a scripted pointer at the centre of the object's rectangle, now. The
    // press goes to whatever is on top there, as a finger's would; true when that is the object or
    // something inside it, false (with a warning) when something else took it or the object can't
    // be clicked.
    static bool ClickObject(std::string_view objectName);
    static bool ClickObject(GameObject* object);
    // Presses and releases the scripted pointer at a screen point; returns what it hit.
    RaycastResult Tap(Vector2 screenPosition);

    // The frame's pointer and keyboard work; the UI system calls it.
    void ProcessFrame();

    // Pointer-event dispatch. Execute sends the event to every handling component on the object;
    // ExecuteHierarchy to the first object from `object` upwards that has one (returned).
    static bool Execute(GameObject* object, PointerEventType type, PointerEventData& data);
    static GameObject* ExecuteHierarchy(GameObject* object, PointerEventType type, PointerEventData& data);
    static GameObject* GetEventHandler(GameObject* object, PointerEventType type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool released = false;  // let go in the frame it was last seen
        bool live = false;      // one of this frame's pointers
    };

    void ProcessPointers();
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPointer(Pointer& p, Vector2 position, bool press, bool release, bool cancel);
    void HandleEnterExit(PointerEventData& data, GameObject* entered);
    void Press(PointerEventData& data);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data, bool cancel);
    void DeselectUnlessOn(GameObject* hit);
    void ReleaseAll();
    // Raycast() for a pointer of this frame: the last answer again when it asks at the same point
    // over a UI that reads the same for hit testing.
    RaycastResult PointerRaycast(Vector2 screenPosition);

    // What a raycast reads of one draw item. A graphic the pointer cannot hit reads as nothing
    // else; one it can is known by its creation order and its rectangle's place, pose and size.
    struct HitInput {
        uint64_t graphic = 0;  // creation order; 0 when the item cannot take the pointer
        uint64_t rectTransform = 0;
        uint64_t worldVersion = 0;
        Rect rect;
        int sortingOrder = 0;
        bool operator==(const HitInput&) const = default;
    };
    std::vector<HitInput> lastHitInputs;
    std::vector<HitInput> hitInputs;
    Vector2 lastRaycastPosition;
    RaycastResult lastRaycast;
    bool lastRaycastValid = false;

    std::map<int, Pointer> pointers;
    Ref<GameObject> selected;
    bool selecting = false;
    bool processing = false;
    bool releaseWhenDone = false;
};

}  // namespace engine
