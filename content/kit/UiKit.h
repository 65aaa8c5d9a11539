#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

// Small helpers for scene builders: what a UI editor would save, written as calls.
namespace content {

// A screen-space canvas scaled from a 1280x720 reference.
engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A UI object under `parent`, anchored at `anchor` (0..1 on each axis) with its pivot there too,
// offset by `position` and of `size` pixels.
engine::RectTransform* UiObject(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
// A UI object stretched over its whole parent.
engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent);
engine::Image* AddImage(engine::GameObject* go, engine::Color color,
                        std::shared_ptr<engine::Sprite> sprite = nullptr);
engine::Text* AddText(engine::GameObject* go, const std::string& text, int size, engine::Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::RichText* AddRichText(engine::GameObject* go, const std::string& text, float size,
                              engine::Color color,
                              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button with a coloured background and a centred caption.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                           engine::Color color);

}  // namespace content
