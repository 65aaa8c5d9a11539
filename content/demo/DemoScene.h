#pragma once

#include "engine/core/Scene.h"

namespace content {

// A small scene that shows the engine at work until the game's own scenes exist: objects that
// switch on and off, a routine on scaled time and log lines.
void BuildDemoScene(engine::Scene& scene);

}  // namespace content
