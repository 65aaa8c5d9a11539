#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

template <class T>
void AddTo(std::vector<Ref<T>>& list, T* item) {
    Ref<T> ref(item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    Ref<T> ref(item);
    std::erase_if(list, [&](const Ref<T>& r) { return r == ref || !r; });
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

// Scene, then sibling indices from the root down: comparing two of these compares hierarchy order.
// Written into `key`, whose storage is kept from frame to frame.
void HierarchyKey(const GameObject* object, std::vector<int>& key) {
    key.clear();
    for (Transform* t = object->transform(); t; t = t->parent())
        key.push_back(t->GetSiblingIndex());
    const std::vector<Scene*>& scenes = Engine::Current().LoadedScenes();
    auto at = std::find(scenes.begin(), scenes.end(), object->scene());
    key.push_back(static_cast<int>(at - scenes.begin()));
    std::reverse(key.begin(), key.end());
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        ++d;
    return d;
}

CanvasGroup::Effect Combine(CanvasGroup::Effect above, const GameObject* object) {
    object->ForEachOfKind<CanvasGroup>(UIKind::kCanvasGroup, [&](CanvasGroup* g) {
        if (!g->isActiveAndEnabled()) return;
        if (g->ignoreParentGroups) above = CanvasGroup::Effect{};
        above.alpha *= g->alpha();
        above.interactable = above.interactable && g->interactable;
        above.blocksRaycasts = above.blocksRaycasts && g->blocksRaycasts;
    });
    return above;
}

// Whether the walk goes into an object at all: inactive and dying objects hide what is below them.
bool Visible(const GameObject* object) {
    return object->activeInHierarchy() && !object->IsDestroying();
}

void Collect(GameObject* object, Canvas* batch, CanvasGroup::Effect effect, std::vector<UIDrawItem>& out) {
    // One look over the components finds which kinds the object holds (most hold neither a canvas
    // nor a group) and whether a nested canvas takes it out of this batch: one that is switched
    // off hides what is below it, one that sorts on its own is drawn as its own batch.
    uint32_t kinds = 0;
    bool elsewhere = false;
    const bool nested = object != batch->gameObject();
    object->ForEachOfKind<Component>(
        UIKind::kCanvas | UIKind::kCanvasGroup | UIKind::kGraphic, [&](Component* c) {
            if (nested && c->HasKind(UIKind::kCanvas)) {
                const auto* canvas = static_cast<const Canvas*>(c);
                if (!canvas->enabled || canvas->overrideSorting) elsewhere = true;
            }
            kinds |= c->HasKind(UIKind::kCanvasGroup) ? UIKind::kCanvasGroup : 0u;
            kinds |= c->HasKind(UIKind::kGraphic) ? UIKind::kGraphic : 0u;
        });
    if (elsewhere) return;
    if (kinds & UIKind::kCanvasGroup) effect = Combine(effect, object);
    if (kinds & UIKind::kGraphic) {
        object->ForEachOfKind<Graphic>(UIKind::kGraphic, [&](Graphic* g) {
            if (!g->isActiveAndEnabled()) return;
            g->Rebuild();
            out.push_back(UIDrawItem{Ref<Graphic>(g), Ref<Canvas>(batch), batch->sortingOrder, effect.alpha,
                                     effect.blocksRaycasts, effect.interactable});
        });
    }
    for (const auto& child : detail::ChildrenOf(*object)) {
        if (Visible(child.get())) Collect(child.get(), batch, effect, out);
    }
}

}  // namespace

UISystem& UISystem::Get() {
    return Engine::Current().Module<UISystem>();
}

UISystem* UISystem::Find() {
    return Engine::Exists() ? Engine::Current().FindModule<UISystem>() : nullptr;
}

UISystem::UISystem(Engine& engine) {
    engine.AddHook(FramePhase::PointerEvents, [this] { Frame(); });
}

void UISystem::Add(Canvas* canvas) {
    AddTo(canvases, canvas);
}
void UISystem::Remove(Canvas* canvas) {
    RemoveFrom(canvases, canvas);
}
void UISystem::Add(LayoutGroup* group) {
    AddTo(layoutGroups, group);
}
void UISystem::Remove(LayoutGroup* group) {
    RemoveFrom(layoutGroups, group);
}
void UISystem::Add(Selectable* selectable) {
    AddTo(selectables, selectable);
}
void UISystem::Remove(Selectable* selectable) {
    RemoveFrom(selectables, selectable);
}
void UISystem::Add(EventSystem* system) {
    RemoveFrom(eventSystems, system);
    eventSystems.emplace_back(system);
}
void UISystem::Remove(EventSystem* system) {
    RemoveFrom(eventSystems, system);
}

EventSystem* UISystem::CurrentEventSystem() const {
    for (size_t i = eventSystems.size(); i-- > 0;) {
        EventSystem* es = eventSystems[i].get();
        if (es && !es->IsDestroying() && es->isActiveAndEnabled()) return es;
    }
    return nullptr;
}

void UISystem::DriveCanvases() {
    Compact(canvases);
    // A copy, since driving a canvas can enable or disable others; its storage is kept.
    canvasScratch.assign(canvases.begin(), canvases.end());
    for (const Ref<Canvas>& ref : canvasScratch) {
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) c->DriveToScreen();
    }
}

void UISystem::ApplyLayouts() {
    Compact(layoutGroups);
    layoutOrder.clear();
    for (const Ref<LayoutGroup>& ref : layoutGroups) {
        LayoutGroup* g = ref.get();
        if (g && g->isActiveAndEnabled() && !g->IsDestroying())
            layoutOrder.push_back(LayoutEntry{Depth(g->transform()), layoutOrder.size(), ref});
    }
    // Parents first; groups at one depth keep their registration order (a sort that needs no
    // buffer of its own, unlike a stable one).
    std::sort(layoutOrder.begin(), layoutOrder.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    for (LayoutEntry& entry : layoutOrder) {
        if (LayoutGroup* g = entry.group.get()) g->SetLayoutNow();
    }
}

void UISystem::RebuildDrawList() {
    drawList.clear();
    // The batches' keys keep their storage between frames: entries past `used` are spare.
    size_t used = 0;
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* c = ref.get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled() || !c->SortsOnItsOwn()) continue;
        if (used == batches.size()) batches.emplace_back();
        Batch& b = batches[used];
        b.canvas = c;
        b.order = c->sortingOrder;
        b.index = used++;
        HierarchyKey(c->gameObject(), b.key);
    }
    std::sort(batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(used),
              [](const Batch& a, const Batch& b) {
                  if (a.order != b.order) return a.order < b.order;
                  if (a.key != b.key) return a.key < b.key;
                  return a.index < b.index;
              });
    for (size_t i = 0; i < used; ++i) {
        const Batch& b = batches[i];
        GameObject* go = b.canvas->gameObject();
        GameObject* parent = detail::ParentOf(*go);
        CanvasGroup::Effect above = parent ? CanvasGroup::EffectOn(parent) : CanvasGroup::Effect{};
        if (Visible(go)) Collect(go, b.canvas, above, drawList);
    }
}

void UISystem::PrepareFrame() {
    DriveCanvases();
    ApplyLayouts();
    RebuildDrawList();
}

void UISystem::PrepareForDrawing() {
    PrepareFrame();
    drawn = DrawnState{true, Engine::Current().HierarchyVersion(), Screen::width(), Screen::height()};
}

void UISystem::Frame() {
    // Between the last drawing and now only end-of-frame work, destruction and input ran: the
    // preparation still holds unless one of them changed the hierarchy or the screen did.
    const bool stillPrepared = drawn.valid &&
                               drawn.hierarchyVersion == Engine::Current().HierarchyVersion() &&
                               drawn.screenWidth == Screen::width() && drawn.screenHeight == Screen::height();
    drawn.valid = false;
    if (!stillPrepared) PrepareFrame();
    if (EventSystem* es = CurrentEventSystem()) es->ProcessFrame();
    Compact(selectables);
    selectableScratch.assign(selectables.begin(), selectables.end());
    for (const Ref<Selectable>& ref : selectableScratch) {
        if (Selectable* s = ref.get()) s->ApplyTint();
    }
}

}  // namespace engine
