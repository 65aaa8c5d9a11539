// A level's navigation mesh baked ahead into a file: loaded instead of a bake when it was baked from
// the same geometry and settings, and a bake as before whenever it was not.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavFixtures.h"
#include "tests/support/TestWorld.h"

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshSurface;
using engine::Vector3;
using namespace nav_fixtures;

namespace {

// The surfaces get this bare name and look for it in the baked mesh directory; the tests join the
// two themselves when they save or damage the file.
constexpr const char* kFile = "fixture.navmesh";

// Points the surfaces at `directory` (made when missing) for one test and back after it.
class BakedDirectory {
public:
    // The old directory is read in the initializer, before the body replaces it. The setting is
    // shared by all surfaces, so the object must exist before a scene is loaded that should find
    // the file.
    explicit BakedDirectory(std::string directory) : before(NavMeshSurface::BakedMeshDirectory()) {
        std::filesystem::create_directories(directory);
        NavMeshSurface::SetBakedMeshDirectory(std::move(directory));
    }
    ~BakedDirectory() { NavMeshSurface::SetBakedMeshDirectory(before); }

private:
    std::string before;
};

NavMeshSurface* TheSurface() {
    return engine::FindObjectOfType<NavMeshSurface>();
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the mesh in use gives: the file it saves to, its surface and the corners of three paths.
struct MeshFigures {
    std::string file;
    engine::NavMeshTriangulation surface;
    std::vector<std::vector<Vector3>> paths;
};

MeshFigures FiguresOfTheMesh(const TestWorld& world) {
    MeshFigures figures;
    // The mesh is saved under a name of its own, so taking the figures leaves the fixture's file
    // untouched.
    const std::string scratch = world.DataDir() + "/scratch.navmesh";
    if (TheSurface()->SaveBakedMesh(scratch)) figures.file = ReadFile(scratch);
    std::remove(scratch.c_str());
    figures.surface = NavMesh::CalculateTriangulation();
    NavMeshPath path;
    // One route goes round the pillar, one climbs the ramp, and one can't reach the island and
    // ends on the ground.
    for (Vector3 target : {Vector3(0, 0, -2), Vector3(0, 3, 5), Vector3(7, 1.5f, -2)}) {
        NavMesh::CalculatePath({0, 0, -8}, target, NavMesh::AllAreas, path);
        figures.paths.push_back(path.corners());
    }
    return figures;
}

void ExpectSameMesh(const MeshFigures& a, const MeshFigures& b) {
    // Two failed saves would both be empty and compare equal, so an empty file ends the comparison
    // here.
    ASSERT_FALSE(a.file.empty());
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.surface.vertices, b.surface.vertices);
    EXPECT_EQ(a.surface.indices, b.surface.indices);
    EXPECT_EQ(a.paths, b.paths);
}

// The fixture arena, its surface naming the baked file, changed by `change` before it wakes.
engine::SceneBuilder ArenaWithFile(std::function<void(NavMeshSurface&)> change = {}) {
    // The builder keeps its own copy of the change, as it runs later, when the scene is loaded.
    return [change](engine::Scene&) {
        NavMeshSurface* surface = BuildArena();
        surface->bakedMeshFile = kFile;
        // The default is an empty function, and calling one would throw.
        if (change) change(*surface);
    };
}

}  // namespace

TEST(NavMeshBakedFile, AFileBakedFromTheSameGeometryIsLoadedAndGivesTheSameMeshWithoutABake) {
    TestWorld world;
    BakedDirectory directory(world.DataDir());
    world.LoadScene("Baked Ahead", ArenaWithFile());
    ASSERT_TRUE(TheSurface()->SaveBakedMesh(world.DataDir() + "/" + kFile));
    const MeshFigures baked = FiguresOfTheMesh(world);
    // Drops what the first load logged, so the list compared below holds only the lines of the
    // second.
    world.Log().Clear();

    // The counter runs on through the whole process, so the tests compare it before and after a
    // load and not with a fixed number.
    const int bakes = NavMeshSurface::BakesPerformed();
    world.LoadScene("Loaded", ArenaWithFile());
    EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes);
    EXPECT_EQ(world.Log().Infos(),
              std::vector<std::string>{"Loaded the baked navigation mesh fixture.navmesh."});
    ExpectSameMesh(baked, FiguresOfTheMesh(world));

    // Loading the scene again takes the mesh already in memory, without reading or saying anything.
    world.Log().Clear();
    // The same scene name is what makes this a reload. The load above had a new name and therefore
    // went to the file.
    world.LoadScene("Loaded", ArenaWithFile());
    EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes);
    EXPECT_TRUE(world.Log().Infos().empty());
    ExpectSameMesh(baked, FiguresOfTheMesh(world));
}

TEST(NavMeshBakedFile, AMissingStaleOrDamagedFileIsNotUsedAndTheSceneBakesAsBefore) {
    struct Case {
        const char* label;
        std::function<void(NavMeshSurface&)> fileFrom;  // the scene the file is saved from; none: no file
        const char* damage;                             // written over the saved file, when given
        std::string line;
    };
    const std::string baking = "Baking the navigation mesh: ";
    // In the three cases with other geometry or settings, the change applies only to the scene the
    // file is saved from. The scene that later tries to load it is the unchanged arena.
    const Case cases[] = {
        {"no file", nullptr, nullptr, baking + "there is no fixture.navmesh to load."},
        {"other geometry",
         [](NavMeshSurface&) {
             Block("Crate", {-8, 0.5f, -8}, {1, 1, 1});
         },
         nullptr, baking + "fixture.navmesh was baked from other geometry or settings."},
        {"other cell size", [](NavMeshSurface& s) { s.cellSize = 0.15f; }, nullptr,
         baking + "fixture.navmesh was baked from other geometry or settings."},
        {"other agent", [](NavMeshSurface& s) { s.agentRadius = 0.4f; }, nullptr,
         baking + "fixture.navmesh was baked from other geometry or settings."},
        {"not a mesh file", [](NavMeshSurface&) {}, "not a navigation mesh",
         baking + "fixture.navmesh can't be read."},
    };
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld world;
        BakedDirectory directory(world.DataDir());
        const std::string path = world.DataDir() + "/" + kFile;
        // The case without a file needs this path to be empty; a failure to remove what isn't
        // there doesn't matter.
        std::remove(path.c_str());
        // A function made from nullptr is empty, so the first case saves no file. The last case
        // has an empty lambda instead, to get a good file that is then overwritten.
        if (c.fileFrom) {
            world.LoadScene("File From " + std::to_string(++scene), ArenaWithFile(c.fileFrom));
            ASSERT_TRUE(TheSurface()->SaveBakedMesh(path));
        }
        // The temporary stream closes at the end of this statement, so the damage is on disk
        // before a scene looks for the file.
        if (c.damage) std::ofstream(path, std::ios::trunc) << c.damage;
        // The mesh a plain bake gives, in a scene that looks for no file.
        world.LoadScene("Plain Bake " + std::to_string(++scene), [](engine::Scene&) { BuildArena(); });
        const MeshFigures plain = FiguresOfTheMesh(world);
        world.Log().Clear();

        const int bakes = NavMeshSurface::BakesPerformed();
        // The running number gives each load a new name, so no load counts as a reload. The first
        // case uses 1 and 2, the second 3, 4 and 5.
        world.LoadScene("Falls Back " + std::to_string(++scene), ArenaWithFile());
        EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes + 1);
        EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{c.line});
        // The fallback must give the mesh of the scene's own geometry, with nothing taken over
        // from the rejected file.
        ExpectSameMesh(plain, FiguresOfTheMesh(world));
    }
}

TEST(NavMeshBakedFile, ATruncatedFileIsNotUsed) {
    TestWorld world;
    BakedDirectory directory(world.DataDir());
    const std::string path = world.DataDir() + "/" + kFile;
    world.LoadScene("Saved", ArenaWithFile());
    ASSERT_TRUE(TheSurface()->SaveBakedMesh(path));
    // The whole file is kept in memory, so every round cuts the original and not the remains of
    // the round before.
    const std::string bytes = ReadFile(path);
    // With more than 100 bytes the three lengths differ and fall short of the whole: 101 bytes
    // would give 10, 50 and 100.
    ASSERT_GT(bytes.size(), 100u);
    // A cut by a single byte must be noticed too, not only a file that ends early on.
    for (size_t keep : {size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<long>(keep));
        world.Log().Clear();
        const int bakes = NavMeshSurface::BakesPerformed();
        // The length in the name makes each scene a new one, so the file is looked at again in
        // every round.
        world.LoadScene("Truncated " + std::to_string(keep), ArenaWithFile());
        EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes + 1);
        EXPECT_EQ(world.Log().Infos(),
                  std::vector<std::string>{"Baking the navigation mesh: fixture.navmesh can't be read."});
        EXPECT_TRUE(TheSurface()->HasNavMesh());
    }
}

TEST(NavMeshBakedFile, ASurfaceWithoutAFileOrWithLoadingOffBakesAndSaysNothing) {
    TestWorld world;
    BakedDirectory directory(world.DataDir());
    world.LoadScene("Saved", ArenaWithFile());
    // A good file lies ready in both cases, so a bake can only come from the surface's settings
    // and not from a file that isn't there.
    ASSERT_TRUE(TheSurface()->SaveBakedMesh(world.DataDir() + "/" + kFile));
    struct Case {
        const char* label;
        std::string directory, file;
    };
    const Case cases[] = {{"no file named", world.DataDir(), ""}, {"loading off", "", kFile}};
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This replaces the directory set by the guard above, which still puts back the one from
        // before the test.
        NavMeshSurface::SetBakedMeshDirectory(c.directory);
        world.Log().Clear();
        const int bakes = NavMeshSurface::BakesPerformed();
        const std::string file = c.file;
        world.LoadScene("Bakes " + std::to_string(++scene),
                        [file](engine::Scene&) { BuildArena()->bakedMeshFile = file; });
        EXPECT_EQ(NavMeshSurface::BakesPerformed(), bakes + 1);
        // Not using a file by choice is no event to report, unlike a named file that is missing or
        // rejected.
        EXPECT_TRUE(world.Log().Infos().empty());
        EXPECT_TRUE(TheSurface()->HasNavMesh());
    }
}
