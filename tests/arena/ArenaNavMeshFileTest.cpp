// The arena's navigation mesh as the build bakes it ahead: the match loads it instead of baking, and
// it is byte for byte what a bake of the arena gives now.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/arena/Arena.h"
#include "content/gameplay/GamePlayScene.h"
#include "engine/core/Find.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/GameStartup.h"
#include "tests/support/TestWorld.h"

using engine::NavMeshSurface;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mesh of the scene's surface as a baked file would hold it.
std::string SavedMesh(const std::string& scratch) {
    NavMeshSurface* surface = engine::FindObjectOfType<NavMeshSurface>();
    if (!surface || !surface->SaveBakedMesh(scratch)) return {};
    std::string bytes = ReadFile(scratch);
    std::remove(scratch.c_str());
    return bytes;
}

}  // namespace

TEST(ArenaNavMeshFile, TheMatchLoadsTheBuildsBakeOfTheArenaAndItIsTheArenasBakeToday) {
    const std::string file = NavMeshSurface::BakedMeshDirectory() + "/" + content::kArenaNavMeshFile;
    const std::string baked = ReadFile(file);
    ASSERT_FALSE(baked.empty()) << file << " is missing: the build bakes it";

    RegisterGameStartupHooks();
    TestWorld world;
    const int bakes = NavMeshSurface::BakesPerformed();
    world.LoadScene("GamePlay", content::BuildGamePlayScene);
    EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes);
    EXPECT_TRUE(world.Log().Contains("Loaded the baked navigation mesh arena.navmesh."));

    const std::string directory = NavMeshSurface::BakedMeshDirectory();
    NavMeshSurface::SetBakedMeshDirectory("");
    world.LoadScene("Arena Baked Here",
                    [](engine::Scene&) { content::BuildArenaNavMesh(content::BuildArena()); });
    NavMeshSurface::SetBakedMeshDirectory(directory);
    EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes + 1);
    std::filesystem::create_directories(world.DataDir());
    const std::string bakedHere = SavedMesh(world.DataDir() + "/arena-baked-here.navmesh");
    ASSERT_FALSE(bakedHere.empty());
    EXPECT_TRUE(bakedHere == baked) << "the arena's bake differs from " << file;
}
