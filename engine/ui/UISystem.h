#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class EventSystem;
class Graphic;
class InputField;
class LayoutGroup;
class Selectable;

// The kinds the UI marks its components with (Component::MarkKind): preparing a frame visits
// every UI object, and finds its canvases, groups and graphics by these instead of by casts.
namespace UIKind {
inline constexpr uint32_t kCanvas = 1u << 0;
inline constexpr uint32_t kCanvasGroup = 1u << 1;
inline constexpr uint32_t kGraphic = 1u << 2;
inline constexpr uint32_t kImage = 1u << 3;
inline constexpr uint32_t kRectTransform = 1u << 4;
}  // namespace UIKind

// One graphic in the order the UI is drawn: the renderer draws the list front to back as given,
// and the pointer raycast walks it from the end (the topmost graphic first).
struct UIDrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the canvas whose sorting order places the graphic
    int sortingOrder = 0;
    float alpha = 1.0f;          // product of the canvas group alphas above the graphic
    bool blocksRaycasts = true;  // false when a canvas group above it lets the pointer through
    bool interactable = true;    // false when a canvas group above it switches interaction off
};

// The UI's per-Engine state and per-frame work: overlay canvases follow the screen, layout groups
// place their children, labels rebuild their geometry, the draw list is rebuilt, and then the
// event system dispatches the pointers. All of it runs in the PointerEvents phase of a frame, before
// any Update; a renderer that draws the UI prepares it again before it draws (PrepareForDrawing),
// so that changes made during the frame are laid out too, and the next frame's pointers then use
// that preparation unless the hierarchy or the screen changed in between: once a frame either way.
class UISystem final : public EngineModule {
public:
    // The UI state of the current Engine; the first call for a new Engine installs its frame hook.
    static UISystem& Get();
    // The same without creating it (nullptr when there is no engine, or no UI has been used with
    // this Engine yet).
    static UISystem* Find();

    explicit UISystem(Engine& engine);
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Canvases follow the screen, layout groups run, dirty labels rebuild, the draw list is rebuilt.
    void PrepareFrame();
    // PrepareFrame() for a renderer about to draw the UI; the next PointerEvents phase reuses it.
    void PrepareForDrawing();
    // The draw list as of the last PrepareFrame().
    const std::vector<UIDrawItem>& DrawList() const { return drawList; }

    // Resizes and rescales every root canvas to the screen.
    void DriveCanvases();
    // Runs every active layout group, parents before children.
    void ApplyLayouts();

    int screenWidth = 1280;
    int screenHeight = 720;

    // Registries kept by the components themselves (enabled and active ones only).
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void Add(LayoutGroup* group);
    void Remove(LayoutGroup* group);
    void Add(Selectable* selectable);
    void Remove(Selectable* selectable);
    void Add(EventSystem* system);
    void Remove(EventSystem* system);
    const std::vector<Ref<Canvas>>& Canvases() const { return canvases; }
    const std::vector<Ref<Selectable>>& Selectables() const { return selectables; }
    // The most recently enabled event system that is still enabled.
    EventSystem* CurrentEventSystem() const;

    // The input field that receives typed text, if any.
    Ref<InputField> focusedField;

private:
    void Frame();
    void RebuildDrawList();

    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<LayoutGroup>> layoutGroups;
    std::vector<Ref<Selectable>> selectables;
    std::vector<Ref<EventSystem>> eventSystems;
    std::vector<UIDrawItem> drawList;

    // What the drawing preparation saw, so that the next frame's pointers can reuse it.
    struct DrawnState {
        bool valid = false;
        uint64_t hierarchyVersion = 0;
        int screenWidth = 0, screenHeight = 0;
    };
    DrawnState drawn;

    // Working lists of one frame, kept so that a steady frame allocates nothing.
    struct Batch {
        Canvas* canvas = nullptr;
        int order = 0;
        size_t index = 0;
        std::vector<int> key;
    };
    struct LayoutEntry {
        int depth;
        size_t index;
        Ref<LayoutGroup> group;
    };
    std::vector<Batch> batches;
    std::vector<LayoutEntry> layoutOrder;
    std::vector<Ref<Canvas>> canvasScratch;
    std::vector<Ref<Selectable>> selectableScratch;
};

}  // namespace engine
