#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

// The match: the canvas with its screens and the match driver, the lobby and decision figures,
// the player's two characters, the AI hunter, the AI hiders, the waiting room and the effects.
void BuildGamePlayScene(engine::Scene& scene);

// The AI hunter's navigation mesh on the arena that BuildArena returned: the object "NavMesh" that
// bakes it, walked on "Arena/Floors" and "Arena/Ramps" and blocked by every other arena solid.
void BuildArenaNavMesh(engine::GameObject* arena);

// The arena's mesh as the build bakes it (tools/navbake), next to the executables.
inline constexpr const char* kArenaNavMeshFile = "arena.navmesh";

}  // namespace content
