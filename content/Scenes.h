#pragma once

namespace content {

// Registers every scene builder of the game with the scene manager.
void RegisterScenes();

}  // namespace content
