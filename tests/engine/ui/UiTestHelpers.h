#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Small builders for UI test scenes. Everything is placed on a 1280x720 overlay canvas with a
// scale factor of 1, so world units are screen pixels.
namespace uitest {

inline engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

inline engine::EventSystem* MakeEventSystem() {
    return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// A rectangle with its lower-left corner at `min` (in the parent's rectangle, measured from the
// parent's lower-left corner) and `size` large.
inline engine::RectTransform* Place(engine::GameObject* go, engine::Vector2 min, engine::Vector2 size) {
    auto* rt = engine::RectTransform::Of(go->transform());
    if (!rt) rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(engine::Vector2::zero(), engine::Vector2::zero());
    rt->SetPivot(engine::Vector2::zero());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(min);
    return rt;
}

inline engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 min,
                                engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* image = go->AddComponent<engine::Image>();
    Place(go, min, size);
    return image;
}

inline void MouseTo(engine::Vector2 p) {
    engine::Input::FeedMousePosition(p);
}

}  // namespace uitest
