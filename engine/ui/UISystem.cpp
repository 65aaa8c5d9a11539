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
std::vector<int> HierarchyKey(const GameObject* object) {
    std::vector<int> key;
    for (Transform* t = object->transform(); t; t = t->parent())
        key.push_back(t->GetSiblingIndex());
    std::vector<Scene*> scenes = Engine::Current().LoadedScenes();
    auto at = std::find(scenes.begin(), scenes.end(), object->scene());
    key.push_back(static_cast<int>(at - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        ++d;
    return d;
}

CanvasGroup::Effect Combine(CanvasGroup::Effect above, const GameObject* object) {
    std::vector<CanvasGroup*> groups;
    object->GetComponents(groups);
    for (CanvasGroup* g : groups) {
        if (!g->isActiveAndEnabled()) continue;
        if (g->ignoreParentGroups) above = CanvasGroup::Effect{};
        above.alpha *= g->alpha();
        above.interactable = above.interactable && g->interactable;
        above.blocksRaycasts = above.blocksRaycasts && g->blocksRaycasts;
    }
    return above;
}

void Collect(GameObject* object, Canvas* batch, CanvasGroup::Effect effect, std::vector<UIDrawItem>& out) {
    if (!object->activeInHierarchy() || object->IsDestroying()) return;
    if (object != batch->gameObject()) {
        std::vector<Canvas*> canvases;
        object->GetComponents(canvases);
        for (Canvas* c : canvases) {
            // A nested canvas that is switched off hides what is below it; one that sorts on its
            // own is drawn as its own batch.
            if (!c->enabled) return;
            if (c->overrideSorting) return;
        }
    }
    effect = Combine(effect, object);
    std::vector<Graphic*> graphics;
    object->GetComponents(graphics);
    for (Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        g->Rebuild();
        out.push_back(UIDrawItem{Ref<Graphic>(g), Ref<Canvas>(batch), batch->sortingOrder, effect.alpha,
                                 effect.blocksRaycasts, effect.interactable});
    }
    for (const auto& child : detail::ChildrenOf(*object))
        Collect(child.get(), batch, effect, out);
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
    std::vector<Ref<Canvas>> list = canvases;
    for (const Ref<Canvas>& ref : list) {
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) c->DriveToScreen();
    }
}

void UISystem::ApplyLayouts() {
    Compact(layoutGroups);
    std::vector<std::pair<int, Ref<LayoutGroup>>> order;
    for (const Ref<LayoutGroup>& ref : layoutGroups) {
        LayoutGroup* g = ref.get();
        if (g && g->isActiveAndEnabled() && !g->IsDestroying())
            order.emplace_back(Depth(g->transform()), ref);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, ref] : order) {
        if (LayoutGroup* g = ref.get()) g->SetLayoutNow();
    }
}

void UISystem::RebuildDrawList() {
    drawList.clear();
    struct Batch {
        Canvas* canvas;
        int order;
        std::vector<int> key;
    };
    std::vector<Batch> batches;
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* c = ref.get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled() || !c->SortsOnItsOwn()) continue;
        batches.push_back(Batch{c, c->sortingOrder, HierarchyKey(c->gameObject())});
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    for (const Batch& b : batches) {
        GameObject* go = b.canvas->gameObject();
        GameObject* parent = detail::ParentOf(*go);
        CanvasGroup::Effect above = parent ? CanvasGroup::EffectOn(parent) : CanvasGroup::Effect{};
        Collect(go, b.canvas, above, drawList);
    }
}

void UISystem::PrepareFrame() {
    DriveCanvases();
    ApplyLayouts();
    RebuildDrawList();
}

void UISystem::Frame() {
    PrepareFrame();
    if (EventSystem* es = CurrentEventSystem()) es->ProcessFrame();
    Compact(selectables);
    std::vector<Ref<Selectable>> list = selectables;
    for (const Ref<Selectable>& ref : list) {
        if (Selectable* s = ref.get()) s->ApplyTint();
    }
}

}  // namespace engine
