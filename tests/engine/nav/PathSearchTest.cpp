// The mesh's own path search against Detour's: the same polygons, count and status for every query,
// ties and all, on meshes whose regular layouts make equal path costs common.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavMeshData.h"
#include "engine/nav/internal/NavSystem.h"
#include "engine/nav/internal/PathSearch.h"
#include "tests/engine/nav/NavFixtures.h"
#include "tests/support/TestWorld.h"

using engine::NavMesh;
using engine::Vector3;
using engine::detail::NavMeshData;
using engine::detail::PathSearch;
using namespace nav_fixtures;

namespace {

// The two-floor arena with a strip of jump area on the ground, so that a filter leaves polygons out.
engine::NavMeshSurface* ArenaWithAStrip() {
    // The strip lies on the ground from x = 1 to 7 and z = -9 to -7.
    Block("Strip", {4, 0.05f, -8}, {6, 0.1f, 2}, NavMesh::JumpArea);
    return BuildArena();
}

// A 16 x 16 m floor with a 5 x 5 grid of square pillars 3 m apart: many routes of equal length.
engine::NavMeshSurface* PillarGrid() {
    Block("Floor", {0, -0.5f, 0}, {16, 1, 16});
    // The remainder gives the column and the quotient the row: i = 7 is column 2, row 1, centred
    // at x = 0, z = -3.
    for (int i = 0; i < 25; ++i)
        Block("Pillar", {-6.0f + float(i % 5) * 3.0f, 1, -6.0f + float(i / 5) * 3.0f}, {1, 2, 1});
    auto* surface = engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.3f;
    return surface;
}

// The arguments of one search, kept together so that both searches get exactly the same ones.
struct Query {
    dtPolyRef start;
    dtPolyRef end;
    float startPos[3];
    float endPos[3];
};

struct Result {
    dtStatus status = 0;
    // The -1 shows whether a search wrote the count at all, as 0 is a valid answer.
    int count = -1;
    std::vector<dtPolyRef> path;
};

Result Search(const dtNavMeshQuery& detour, const Query& q, const dtQueryFilter& filter, int maxPath) {
    Result r;
    // The buffer has at least one element even for a maxPath of 0, which is passed on unchanged.
    // The zeros make entries past the count comparable, so a search that writes beyond its path is
    // noticed.
    r.path.assign(static_cast<size_t>(maxPath > 0 ? maxPath : 1), 0);
    r.status =
        detour.findPath(q.start, q.end, q.startPos, q.endPos, &filter, r.path.data(), &r.count, maxPath);
    return r;
}

// The same preparation and call for the mesh's own search; any difference between two results then
// comes from the searches.
Result Search(const PathSearch& search, const Query& q, const dtQueryFilter& filter, int maxPath) {
    Result r;
    r.path.assign(static_cast<size_t>(maxPath > 0 ? maxPath : 1), 0);
    r.status =
        search.FindPath(q.start, q.end, q.startPos, q.endPos, filter, r.path.data(), &r.count, maxPath);
    return r;
}

// The single tile's polygons: their references and centres.
struct Polygons {
    // Both lists are in the order of the tile's polygons, so one index serves for the two.
    std::vector<dtPolyRef> refs;
    std::vector<Vector3> centres;
};

Polygons PolygonsOf(const dtNavMesh& mesh) {
    Polygons p;
    const dtMeshTile* tile = mesh.getTile(0);
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        Vector3 sum;
        for (int v = 0; v < poly.vertCount; ++v) {
            // The vertices are one flat array of x, y and z, hence the factor of 3.
            const float* at = &tile->verts[poly.verts[v] * 3];
            sum = sum + Vector3(at[0], at[1], at[2]);
        }
        // The base holds the salt and the tile with the polygon bits at zero, so the index can be
        // put in with a plain or.
        p.refs.push_back(base | static_cast<dtPolyRef>(i));
        // The mean of its vertices lies inside the polygon, as Detour's polygons are convex.
        p.centres.push_back(sum / float(poly.vertCount));
    }
    return p;
}

const NavMeshData& TheMesh() {
    // Each scene here bakes a single mesh, so the first is the one under test. It still belongs to
    // the NavSystem.
    const auto& meshes = engine::detail::NavSystem::Get().meshes();
    EXPECT_EQ(meshes.size(), 1u);
    return *meshes.front();
}

// A mesh of `size` x `size` square polygons of 1 m, built by hand: its mirror-image routes cost the
// same to the last bit, so the search has to settle ties as Detour does. The cells listed in `jump`
// are of the jump area, and the cells in `holes` are left out.
class SquareGrid {
public:
    // Lays the grid out in the arrays Detour's builder takes: shared vertices, then numbers for
    // the cells that aren't holes, then each cell's corners and neighbours. The results are left
    // in built, mesh and query, and a test has to check built before it uses the other two.
    SquareGrid(int size, const std::vector<int>& jump, const std::vector<int>& holes) {
        const int nvp = 6;
        std::vector<unsigned short> verts;
        for (int z = 0; z <= size; ++z)
            for (int x = 0; x <= size; ++x)
                verts.insert(verts.end(),
                             {static_cast<unsigned short>(x), 0, static_cast<unsigned short>(z)});
        // Cells beyond the border count as holes too, so the outer edges get no neighbour and no
        // index outside the arrays is read.
        auto isHole = [&](int x, int z) {
            return x < 0 || z < 0 || x >= size || z >= size ||
                   std::find(holes.begin(), holes.end(), z * size + x) != holes.end();
        };
        // Maps a cell to its polygon number, or -1 for a hole. Polygons are numbered without gaps:
        // with only cell 1 left out, cell 2 is polygon 1.
        std::vector<int> index(static_cast<size_t>(size * size), -1);
        int count = 0;
        for (int cell = 0; cell < size * size; ++cell)
            if (!isHole(cell % size, cell / size)) index[static_cast<size_t>(cell)] = count++;
        // A polygon takes 2 x 6 entries, first its vertices and then the neighbour across each
        // edge. The value 0xffff marks an unused vertex and an edge without a neighbour, so only
        // the real ones are filled in below.
        std::vector<unsigned short> polys(static_cast<size_t>(count * 2 * nvp), 0xffff);
        std::vector<unsigned char> areas(static_cast<size_t>(count), NavMesh::WalkableArea);
        std::vector<unsigned short> flags(static_cast<size_t>(count), 1u << NavMesh::WalkableArea);
        // The vertices were added row by row with size + 1 in a row; for a size of 12, the vertex
        // at x = 3, z = 2 is number 29.
        auto vertex = [&](int x, int z) { return static_cast<unsigned short>(z * (size + 1) + x); };
        for (int cell = 0; cell < size * size; ++cell) {
            const int x = cell % size, z = cell / size, i = index[static_cast<size_t>(cell)];
            if (i < 0) continue;
            unsigned short* p = &polys[static_cast<size_t>(i * 2 * nvp)];
            // The two tables must keep the same order: edge e runs from corner e to the next one,
            // and beside[e] is the cell across it. Edge 0 goes from (x, z) to (x, z + 1), the low
            // x side, so its neighbour is at x - 1.
            const int corner[4][2] = {{x, z}, {x, z + 1}, {x + 1, z + 1}, {x + 1, z}};
            const int beside[4][2] = {{x - 1, z}, {x, z + 1}, {x + 1, z}, {x, z - 1}};
            for (int e = 0; e < 4; ++e) {
                p[e] = vertex(corner[e][0], corner[e][1]);
                const int nx = beside[e][0], nz = beside[e][1];
                if (!isHole(nx, nz))
                    p[nvp + e] = static_cast<unsigned short>(index[static_cast<size_t>(nz * size + nx)]);
            }
            if (std::find(jump.begin(), jump.end(), cell) != jump.end()) {
                // Both are needed: Detour's filter lets a polygon through by its flags and takes
                // its cost from its area.
                areas[static_cast<size_t>(i)] = NavMesh::JumpArea;
                flags[static_cast<size_t>(i)] = 1u << NavMesh::JumpArea;
            }
        }
        dtNavMeshCreateParams params{};
        params.verts = verts.data();
        params.vertCount = static_cast<int>(verts.size() / 3);
        params.polys = polys.data();
        params.polyAreas = areas.data();
        params.polyFlags = flags.data();
        params.polyCount = count;
        params.nvp = nvp;
        params.walkableHeight = 2.0f;
        params.walkableRadius = 0.3f;
        params.walkableClimb = 0.4f;
        params.bmax[0] = float(size);
        params.bmax[1] = 1.0f;
        params.bmax[2] = float(size);
        // A cell size of 1 makes one vertex unit one metre, which lets the vertices above be plain
        // grid coordinates.
        params.cs = 1.0f;
        params.ch = 0.1f;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int dataSize = 0;
        built = dtCreateNavMeshData(&params, &data, &dataSize);
        // The mesh and the query stay null here, and Detour's free functions accept that.
        if (!built) return;
        mesh = dtAllocNavMesh();
        // The flag hands the data over to the mesh, which frees it along with itself.
        built = dtStatusSucceed(mesh->init(data, dataSize, DT_TILE_FREE_DATA));
        query = dtAllocNavMeshQuery();
        // The node pool is several times the number of polygons, so no search is cut short for
        // want of nodes.
        built = built && dtStatusSucceed(query->init(mesh, 4 * count + 4));
    }
    ~SquareGrid() {
        // The query goes first because it points to the mesh.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // The object owns two raw pointers, and a copy would free them a second time.
    SquareGrid(const SquareGrid&) = delete;
    SquareGrid& operator=(const SquareGrid&) = delete;

    bool built = false;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
};

// Every pair of a sample of polygons, each end at its polygon's centre or at a seeded point near it,
// searched by both under each filter.
void ExpectTheSameSearchAsDetour(const dtNavMeshQuery& detour) {
    const dtNavMesh& mesh = *detour.getAttachedNavMesh();
    PathSearch search(mesh);
    // An unusable search would refuse every query, and there would be nothing to compare.
    ASSERT_TRUE(search.usable());
    const Polygons polys = PolygonsOf(mesh);
    const int n = static_cast<int>(polys.refs.size());
    ASSERT_GT(n, 20);
    // The fixed seed repeats the same points in each run, so a difference can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
    // Large meshes are thinned to roughly 60 polygons for each end: 300 polygons give a stride of
    // 5.
    const int stride = n > 60 ? n / 60 : 1;
    int compared = 0, partial = 0;
    // With only one area let through, many ends are cut off from each other, which brings in
    // partial and refused searches.
    for (int mask : {NavMesh::AllAreas, 1 << NavMesh::WalkableArea, 1 << NavMesh::JumpArea}) {
        dtQueryFilter filter;
        NavMeshData::MakeFilter(mask, filter);
        for (int a = 0; a < n; a += stride) {
            for (int b = (a * 7) % stride; b < n; b += stride) {
                Query q{polys.refs[static_cast<size_t>(a)], polys.refs[static_cast<size_t>(b)], {}, {}};
                Vector3 from = polys.centres[static_cast<size_t>(a)];
                Vector3 to = polys.centres[static_cast<size_t>(b)];
                // Pairs with an odd sum get ends moved by up to 0.4 m along x and z. The others
                // start and end exactly at the centres, where equal costs are likeliest.
                if ((a + b) % 2 == 1) {
                    from = from + Vector3(jitter(random), 0, jitter(random));
                    to = to + Vector3(jitter(random), 0, jitter(random));
                }
                q.startPos[0] = from.x, q.startPos[1] = from.y, q.startPos[2] = from.z;
                q.endPos[0] = to.x, q.endPos[1] = to.y, q.endPos[2] = to.z;
                // A path visits a polygon at most once, so room for n of them means that none is
                // cut here; short buffers have a test of their own.
                const Result want = Search(detour, q, filter, n);
                const Result got = Search(search, q, filter, n);
                // The whole status word is compared, so the detail bits must match as well as
                // success or failure.
                ASSERT_EQ(got.status, want.status) << "polygons " << a << " to " << b << ", mask " << mask;
                ASSERT_EQ(got.count, want.count) << "polygons " << a << " to " << b << ", mask " << mask;
                ASSERT_EQ(got.path, want.path) << "polygons " << a << " to " << b << ", mask " << mask;
                ++compared;
                if (want.status & DT_PARTIAL_RESULT) ++partial;
            }
        }
    }
    // The sample has to have searched both ways for the comparison to mean anything.
    EXPECT_GT(compared, 3000);
    // Partial results depend on which polygon came closest to the end, a choice that complete
    // paths don't test.
    EXPECT_GT(partial, 100);
}

}  // namespace

TEST(PathSearch, FindsDetoursCorridorOnTheTwoFloorArena) {
    TestWorld world;
    world.Build(ArenaWithAStrip);
    // The query Detour searches with is the baked mesh's own, and the other search is built on the
    // same mesh.
    ExpectTheSameSearchAsDetour(*TheMesh().query());
}

TEST(PathSearch, FindsDetoursCorridorAmongEqualRoutesBetweenPillars) {
    TestWorld world;
    world.Build(PillarGrid);
    ExpectTheSameSearchAsDetour(*TheMesh().query());
}

TEST(PathSearch, SettlesTiesAsDetourDoesOnASquareGrid) {
    // A wall of holes with one gap, and a band of jump area, keep some ends out of reach.
    std::vector<int> holes, jump;
    // The wall is row 7, cells 84 to 94, which leaves cell 95 at x = 11 as the only way through.
    for (int x = 0; x < 11; ++x)
        holes.push_back(7 * 12 + x);
    // The band fills row 2 from side to side, so a filter for walkable ground alone can't get from
    // rows 0 and 1 to the rest.
    for (int x = 0; x < 12; ++x)
        jump.push_back(2 * 12 + x);
    SquareGrid grid(12, jump, holes);
    ASSERT_TRUE(grid.built);
    // The grid has 133 polygons, so the sample takes every second one.
    ExpectTheSameSearchAsDetour(*grid.query);
}

// The mesh's path queries and its agents go through the mesh's search, which gives what Detour gives.
TEST(PathSearch, IsWhatTheMeshsQueriesUse) {
    TestWorld world;
    world.Build(PillarGrid);
    const NavMeshData& data = TheMesh();
    const Polygons polys = PolygonsOf(*data.query()->getAttachedNavMesh());
    dtQueryFilter filter;
    NavMeshData::MakeFilter(NavMesh::AllAreas, filter);
    // The first and the last polygon are taken to get a long route across the mesh.
    const size_t last = polys.refs.size() - 1;
    Query q{polys.refs[0], polys.refs[last], {}, {}};
    q.startPos[0] = polys.centres[0].x, q.startPos[1] = polys.centres[0].y,
    q.startPos[2] = polys.centres[0].z;
    q.endPos[0] = polys.centres[last].x, q.endPos[1] = polys.centres[last].y,
    q.endPos[2] = polys.centres[last].z;
    const Result want = Search(*data.query(), q, filter, static_cast<int>(polys.refs.size()));
    Result got;
    // The same zeros as in Search, so the two buffers can be compared as a whole.
    got.path.assign(polys.refs.size(), 0);
    got.status = data.FindPolygons(q.start, q.end, q.startPos, q.endPos, filter, got.path.data(), &got.count,
                                   static_cast<int>(polys.refs.size()));
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.path, want.path);
    // A route of a few polygons would leave little to choose, and the comparison would say little.
    EXPECT_GT(want.count, 5);
}

// Cut paths keep their first polygons; a start that is the end, unknown polygons, ends that are not
// finite and empty buffers are answered as Detour answers them.
TEST(PathSearch, AnswersShortBuffersAndBadArgumentsAsDetourDoes) {
    TestWorld world;
    world.Build(PillarGrid);
    const NavMeshData& data = TheMesh();
    const dtNavMeshQuery& detour = *data.query();
    const dtNavMesh& mesh = *detour.getAttachedNavMesh();
    PathSearch search(mesh);
    const Polygons polys = PolygonsOf(mesh);
    dtQueryFilter filter;
    NavMeshData::MakeFilter(NavMesh::AllAreas, filter);
    const size_t last = polys.refs.size() - 1;
    auto at = [&](size_t i, float* out) {
        out[0] = polys.centres[i].x, out[1] = polys.centres[i].y, out[2] = polys.centres[i].z;
    };
    Query across{polys.refs[0], polys.refs[last], {}, {}};
    at(0, across.startPos);
    at(last, across.endPos);
    // The uncut length, from which the cases below take their buffer sizes.
    const int full = Search(detour, across, filter, static_cast<int>(polys.refs.size())).count;
    // Ensures that one, two and full - 1 are three different lengths, all shorter than the path.
    ASSERT_GT(full, 4);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The references run on without gaps, so this one has the index just after the last polygon.
    const dtPolyRef beyond = polys.refs[0] + static_cast<dtPolyRef>(polys.refs.size());
    // The top bit of a 32-bit reference belongs to its salt, so the tile and the polygon still
    // match but the reference is out of date.
    const dtPolyRef otherSalt = polys.refs[0] ^ (dtPolyRef(1) << 31);
    struct Case {
        const char* what;
        Query query;
        int maxPath;
    };
    // Every query from here on is the good one with a single value changed, so the answer depends
    // on that value alone.
    Query same = across;
    same.end = same.start;
    Query noStart = across;
    noStart.start = 0;
    Query pastTheLast = across;
    pastTheLast.end = beyond;
    Query wrongSalt = across;
    wrongSalt.start = otherSalt;
    Query notFinite = across;
    // Only the height is spoiled, so a check of x and z alone would miss it.
    notFinite.endPos[1] = nan;
    const Case cases[] = {
        {"cut to one", across, 1},
        {"cut to two", across, 2},
        {"cut one short", across, full - 1},
        {"exactly long enough", across, full},
        {"the start is the end", same, 4},
        {"no start", noStart, 4},
        {"a polygon past the last", pastTheLast, 4},
        {"a reference of another salt", wrongSalt, 4},
        {"an end that is not finite", notFinite, 4},
        {"no room at all", across, 0},
    };
    for (const Case& c : cases) {
        const Result want = Search(detour, c.query, filter, c.maxPath);
        const Result got = Search(search, c.query, filter, c.maxPath);
        EXPECT_EQ(got.status, want.status) << c.what;
        EXPECT_EQ(got.count, want.count) << c.what;
        // Without a path only the status and the count matter. Otherwise the zeros behind a cut
        // path are compared too.
        if (want.count > 0) {
            EXPECT_EQ(got.path, want.path) << c.what;
        }
    }
    // A value other than 0 shows that the failing search really resets the count.
    int count = 7;
    EXPECT_TRUE(dtStatusFailed(search.FindPath(across.start, across.end, across.startPos, across.endPos,
                                               filter, nullptr, &count, 4)));
    EXPECT_EQ(count, 0);
    dtPolyRef one[1];
    // With nowhere to put the count the search must fail and not write through the null pointer.
    EXPECT_TRUE(dtStatusFailed(
        search.FindPath(across.start, across.end, across.startPos, across.endPos, filter, one, nullptr, 1)));
}

// A mesh it does not lay out (here one with no tile at all) is left to Detour.
TEST(PathSearch, LeavesAMeshWithoutATileToDetour) {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.tileWidth = 10;
    params.tileHeight = 10;
    params.maxTiles = 4;
    params.maxPolys = 64;
    // This form of init only sets up room for tiles; no tile is added.
    ASSERT_TRUE(dtStatusSucceed(mesh->init(&params)));
    PathSearch search(*mesh);
    // A caller can ask this first and use Detour's own search when the answer is false.
    EXPECT_FALSE(search.usable());
    const float p[3] = {0, 0, 0};
    dtQueryFilter filter;
    dtPolyRef path[4];
    int count = 3;
    // With no tile no reference can be valid, so 1 and 2 serve as well as any. The search must
    // still fail in an orderly way and reset the count.
    EXPECT_TRUE(dtStatusFailed(search.FindPath(1, 2, p, p, filter, path, &count, 4)));
    EXPECT_EQ(count, 0);
    dtFreeNavMesh(mesh);
}
