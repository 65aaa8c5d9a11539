// Bakes the arena's navigation mesh as "GamePlay" builds it and writes it into the directory given,
// where the game finds it next to its executable and loads it instead of baking at every start.
// The build runs this whenever the engine, the game or the content changes.
#include <cstdio>
#include <string>

#include "content/arena/Arena.h"
#include "content/gameplay/GamePlayScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshSurface.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: navbake OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    // Always a real bake here, whatever an earlier build left in the directory.
    engine::NavMeshSurface::SetBakedMeshDirectory("");
    engine::Engine engine;
    engine::SceneManager::RegisterScene(
        "Arena Bake", [](engine::Scene&) { content::BuildArenaNavMesh(content::BuildArena()); });
    engine.Start("Arena Bake");
    engine.Step(1.0f / 60.0f);
    int written = 0;
    for (engine::NavMeshSurface* surface : engine::FindObjectsOfType<engine::NavMeshSurface>()) {
        if (surface->bakedMeshFile.empty()) continue;
        const std::string path = directory + "/" + surface->bakedMeshFile;
        if (!surface->SaveBakedMesh(path)) {
            std::fprintf(stderr, "navbake: could not bake or write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    engine.Shutdown();
    if (written == 0) {
        std::fprintf(stderr, "navbake: the arena has no navigation mesh to bake ahead\n");
        return 1;
    }
    return 0;
}
