#pragma once

// Registers the game's start-up hooks (process-wide resets, the persistent wallet). The app and the
// tests that start scenes call it once before the first scene loads.
void RegisterGameStartupHooks();
