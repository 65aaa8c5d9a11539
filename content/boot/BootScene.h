#pragma once

#include "engine/core/Scene.h"

namespace content {

// The scene the app starts with: the remote-settings handler and the ad manager, which persist,
// and a camera; the handler moves on to "Splash".
void BuildBootScene(engine::Scene& scene);

}  // namespace content
