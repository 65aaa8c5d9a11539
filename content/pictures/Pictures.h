#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

// Procedural pictures for the UI: avatar portraits, round buttons, splash backgrounds, the hint arrow.
namespace content {

// Eight distinct avatar portraits ("Avatar 0" to "Avatar 7").
const std::vector<std::shared_ptr<engine::Sprite>>& AvatarSprites();
// A filled circle on transparency.
std::shared_ptr<engine::Sprite> CircleSprite(const char* name, engine::Color color, int size = 64);
// Backgrounds for the splash ("Splash Background 0" to "3"): hills under a sky, each in its
// own light.
const std::vector<std::shared_ptr<engine::Sprite>>& SplashBackgrounds();
// An arrow pointing along +x.
std::shared_ptr<engine::Sprite> ArrowSprite();

}  // namespace content
