#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

// Procedural pictures for the UI: avatar portraits, round buttons, the hint arrow.
namespace content {

// Eight distinct avatar portraits ("Avatar 0" to "Avatar 7").
const std::vector<std::shared_ptr<engine::Sprite>>& AvatarSprites();
// A filled circle on transparency.
std::shared_ptr<engine::Sprite> CircleSprite(const char* name, engine::Color color, int size = 64);
// An arrow pointing along +x.
std::shared_ptr<engine::Sprite> ArrowSprite();

}  // namespace content
