#pragma once

#include "engine/core/Scene.h"

namespace content {

// "Splash": the cross-fading background pictures, the title and the loading percentage, driven
// by the splash loader, which moves on to "MainMenu".
void BuildSplashScene(engine::Scene& scene);

}  // namespace content
