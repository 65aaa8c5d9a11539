/*
 * Turns triangles into a Detour navigation mesh with Recast, or reads such a mesh from a file, and
 * answers nearest-point and path queries on it. Bake and LoadBaked first look in a process-wide
 * list of kept meshes, under a key made of the scene's name and the hash of the input. A new mesh
 * from either goes through Adopt, which hands the tile to Detour and prepares the queries and the
 * triangulation. A path query finds the nearest polygons to its ends, searches the polygons
 * between them and then pulls the corners tight, in buffers that belong to the mesh and not to the
 * call.
 */
#include "engine/nav/internal/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/nav/NavMesh.h"

namespace engine::detail {

// CalculatePathFrom passes the path's 32-bit buffer straight to Detour, so a Detour built with
// 64-bit references must not compile here.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "paths keep polygon references as 32-bit values");

namespace {

int bakes = 0;
// Starts at 1, so that the 0 in a path that was never calculated matches no mesh.
uint64_t nextSerial = 1;

// Kept bakes, most recently used first. A bake that found nothing walkable is kept as null.
constexpr size_t kKeptBakes = 8;
using KeptBake = std::pair<std::string, std::shared_ptr<const NavMeshData>>;
std::vector<KeptBake>& Kept() {
    static std::vector<KeptBake> kept;
    return kept;
}

// The kept bake of `key`, moved to the front; null when there is none.
const KeptBake* FindKept(const std::string& key) {
    auto& kept = Kept();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].first == key) {
            // With A, B, C kept, finding C leaves C, A, B. The result points into the vector, so
            // callers copy the mesh out of it before the next Keep.
            std::rotate(kept.begin(), kept.begin() + static_cast<long>(i),
                        kept.begin() + static_cast<long>(i) + 1);
            return &kept.front();
        }
    }
    return nullptr;
}

// Called only after FindKept missed the key, so no key is in the list twice. A ninth entry pushes
// out the one unused for longest; a surface that shares that mesh still keeps it alive.
void Keep(const std::string& key, std::shared_ptr<const NavMeshData> data) {
    auto& kept = Kept();
    kept.insert(kept.begin(), {key, std::move(data)});
    if (kept.size() > kKeptBakes) kept.pop_back();
}

// FNV-1a over the bytes of the input and the settings.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // The state carries over from call to call, so the order of the Add calls in InputHash is part
    // of the hash. Changing that order makes files saved before count as other input.
    void Add(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
};

std::string KeyOf(const std::string& scene, uint64_t inputHash) {
    // Sixteen hex digits and the terminator. Scene Level with a hash of 255 gives
    // Level|00000000000000ff.
    char digits[17];
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(inputHash));
    return scene + "|" + digits;
}

// The voxel configuration a bake of `input` runs with.
rcConfig ConfigFor(const NavBakeInput& input, const NavBakeSettings& s) {
    rcConfig cfg;
    // InputHash hashes this struct byte by byte, so the fields not set below must hold zero and
    // not stray values.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so that the voxels never promise an agent
    // more room than it needs or a higher step than it can take. Height 2.0, climb 0.4 and radius
    // 0.3 with cells of 0.1 by 0.05 give 40, 8 and 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Regions are counted in cells: the areas in square metres hold whatever the cell size.
    cfg.minRegionArea = static_cast<int>(std::lround(s.minRegionArea / (cfg.cs * cfg.cs)));
    // With cells of 0.1, 4 square metres are 400 cells and 0.64 are 64.
    cfg.mergeRegionArea = static_cast<int>(std::lround(s.mergeRegionArea / (cfg.cs * cfg.cs)));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const int nv = static_cast<int>(input.vertices.size() / 3);
    // InputHash comes here with empty input too; the bounds then stay zero.
    if (nv > 0) rcCalcBounds(input.vertices.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// A baked mesh file: this header, then the Detour tile. The version changes with the layout of the
// file and with anything in the bake code that changes its output without changing its input.
constexpr char kBakedFileMagic[8] = {'P', 'L', 'X', 'N', 'A', 'V', 'M', 'S'};
constexpr uint32_t kBakedFileVersion = 1;
// Written and read as raw bytes in the machine's own byte order: 8 + 4 + 4 + 8 = 24 bytes, without
// padding between the fields.
struct BakedFileHeader {
    char magic[8];
    uint32_t version;
    uint32_t tileSize;
    uint64_t inputHash;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Frees what Build has allocated so far at whichever return it leaves by. Recast's free functions
// accept null, so the steps not reached need no check.
struct RecastBuffers {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastBuffers() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

// Keeps the polygon whose surface comes closest to the centre. Detour may deliver the polygons in
// several batches, so the best one so far lives in the members between calls. When nothing
// qualifies best stays 0, which is no valid reference.
class NearestPolygon final : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, const float* center) : query(query), center(center) {}

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        (void)tile;
        for (int i = 0; i < count; ++i) {
            if (polys[i]->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query.closestPointOnPoly(refs[i], center, closest, &over))) continue;
            float d = dtVdistSqr(center, closest);
            // Strictly less, so the first of several equally near polygons wins.
            if (d < bestDistance) {
                bestDistance = d;
                best = refs[i];
                dtVcopy(point, closest);
            }
        }
    }

    const dtNavMeshQuery& query;
    const float* center;
    dtPolyRef best = 0;
    float bestDistance = 3.4e38f;
    float point[3] = {0, 0, 0};
};

}  // namespace

std::shared_ptr<const NavMeshData> NavMeshData::Bake(const std::string& sceneName, const NavBakeInput& input,
                                                     const NavBakeSettings& settings) {
    const uint64_t hash = InputHash(input, settings);
    const std::string key = KeyOf(sceneName, hash);
    // A kept null returns here as well, so input that had nothing walkable isn't voxelised again.
    if (const KeptBake* kept = FindKept(key)) return kept->second;
    ++bakes;
    std::shared_ptr<NavMeshData> data(new NavMeshData());
    data->inputHash = hash;
    if (!data->Build(input, settings)) data.reset();
    Keep(key, data);
    return data;
}

std::shared_ptr<const NavMeshData> NavMeshData::LoadBaked(const std::string& sceneName,
                                                          const NavBakeInput& input,
                                                          const NavBakeSettings& settings,
                                                          const std::string& path, BakedFileLoad& result) {
    const uint64_t hash = InputHash(input, settings);
    const std::string key = KeyOf(sceneName, hash);
    if (const KeptBake* kept = FindKept(key)) {
        result = BakedFileLoad::Kept;
        return kept->second;
    }
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result = BakedFileLoad::Missing;
        return nullptr;
    }
    // Set ahead for the failures below; only a hash that differs and a successful load replace it.
    result = BakedFileLoad::Unreadable;
    BakedFileHeader header;
    if (std::fread(&header, sizeof(header), 1, file.get()) != 1 ||
        std::memcmp(header.magic, kBakedFileMagic, sizeof(kBakedFileMagic)) != 0 ||
        header.version != kBakedFileVersion || header.tileSize == 0 || header.tileSize > (1u << 30))
        return nullptr;
    if (header.inputHash != hash) {
        result = BakedFileLoad::OtherInput;
        return nullptr;
    }
    // Detour releases the tile with dtFree once it owns it, so the memory must come from dtAlloc.
    // The size limit above also keeps the cast to int in range.
    auto* tile = static_cast<unsigned char*>(dtAlloc(header.tileSize, DT_ALLOC_PERM));
    if (!tile) return nullptr;
    // A tile that ends early and a file that goes on after it both count as unreadable.
    if (std::fread(tile, 1, header.tileSize, file.get()) != header.tileSize ||
        std::fgetc(file.get()) != EOF) {
        dtFree(tile);
        return nullptr;
    }
    std::shared_ptr<NavMeshData> data(new NavMeshData());
    data->id = nextSerial++;
    data->inputHash = hash;
    data->bakeSettings = settings;
    // Copied before Adopt, because Detour writes its links into the tile when it takes it. The
    // copy keeps the bytes as they were in the file.
    data->bakedTile.assign(tile, tile + header.tileSize);
    if (!data->Adopt(tile, static_cast<int>(header.tileSize))) return nullptr;
    // Kept only once Adopt has succeeded. A kept failure would be found under the same key by the
    // bake that follows, which would then return it and not build.
    Keep(key, data);
    result = BakedFileLoad::Loaded;
    return data;
}

uint64_t NavMeshData::InputHash(const NavBakeInput& input, const NavBakeSettings& s) {
    Hasher hash;
    // Raising the file version changes the hash too, and with it the keys of the kept meshes.
    hash.Add(&kBakedFileVersion, sizeof(kBakedFileVersion));
    const int detourVersion = DT_NAVMESH_VERSION;
    hash.Add(&detourVersion, sizeof(detourVersion));
    hash.Add(input.vertices.data(), input.vertices.size() * sizeof(float));
    hash.Add(input.triangles.data(), input.triangles.size() * sizeof(int));
    hash.Add(input.areas.data(), input.areas.size());
    const float settings[] = {s.agentRadius, s.agentHeight, s.agentClimb,    s.agentSlope,
                              s.cellSize,    s.cellHeight,  s.minRegionArea, s.mergeRegionArea};
    hash.Add(settings, sizeof(settings));
    // The derived configuration is hashed besides the settings, so a change to the rounding or the
    // constants in ConfigFor also makes old files count as other input.
    const rcConfig cfg = ConfigFor(input, s);
    hash.Add(&cfg, sizeof(cfg));
    return hash.h;
}

// Writes the tile as it was before Detour took it. False when there is no tile or a step of the
// writing fails; the partial file is then removed and the file at path stays as it was.
bool NavMeshData::SaveBaked(const std::string& path) const {
    if (bakedTile.empty()) return false;
    BakedFileHeader header;
    std::memset(&header, 0, sizeof(header));
    std::memcpy(header.magic, kBakedFileMagic, sizeof(kBakedFileMagic));
    header.version = kBakedFileVersion;
    header.tileSize = static_cast<uint32_t>(bakedTile.size());
    header.inputHash = inputHash;
    // Written beside the file and moved over it, so that a reader never sees half a file.
    const std::string part = path + ".part";
    {
        File file(std::fopen(part.c_str(), "wb"));
        if (!file) return false;
        bool written = std::fwrite(&header, sizeof(header), 1, file.get()) == 1 &&
                       std::fwrite(bakedTile.data(), 1, bakedTile.size(), file.get()) == bakedTile.size();
        // Flushed here so that an error in writing out the buffer, such as a full disk, shows
        // before the rename. The flush stands first in the condition and so runs even after a
        // failed write.
        written = std::fflush(file.get()) == 0 && written;
        if (!written) {
            // Closed by hand before the removal. On success the end of the block closes the file,
            // ahead of the rename.
            file.reset();
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

int NavMeshData::BakesPerformed() {
    return bakes;
}

// Build or Adopt may have stopped before either object existed; Detour's free functions accept
// null.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(navQuery);
    dtFreeNavMesh(navMesh);
}

// Runs the Recast chain in its fixed order: voxels, walkable filters, regions, contours, polygons
// and detail heights, then one Detour tile for the whole scene. False at the first step that fails
// or when no polygon comes out; Bake then keeps null for this input.
bool NavMeshData::Build(const NavBakeInput& input, const NavBakeSettings& s) {
    id = nextSerial++;
    bakeSettings = s;
    const int nv = static_cast<int>(input.vertices.size() / 3);
    const int nt = static_cast<int>(input.triangles.size() / 3);
    if (nv == 0 || nt == 0) return false;

    const rcConfig cfg = ConfigFor(input, s);

    // False turns Recast's logging and timers off.
    rcContext ctx(false);
    RecastBuffers b;
    b.solid = rcAllocHeightfield();
    if (!b.solid ||
        !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;

    // Walkable when the triangle faces up within the slope and its area walks; everything blocks.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.vertices.data(), nv, input.triangles.data(),
                            nt, areas.data());
    // Recast has marked the triangles within the slope; the rest keep the null area, which blocks.
    // Area 0 is stored as 1 and area 5 as 6, because 0 means unwalkable to Recast. Area 62 becomes
    // 63, the largest value that fits the six bits a voxel span has for it, so 63 and above only
    // block.
    for (int i = 0; i < nt; ++i) {
        unsigned char area = input.areas[static_cast<size_t>(i)];
        if (areas[static_cast<size_t>(i)] == RC_NULL_AREA || area == NavMesh::NotWalkableArea || area >= 63)
            areas[static_cast<size_t>(i)] = RC_NULL_AREA;
        else
            areas[static_cast<size_t>(i)] = static_cast<unsigned char>(area + 1);
    }
    if (!rcRasterizeTriangles(&ctx, input.vertices.data(), nv, input.triangles.data(), areas.data(), nt,
                              *b.solid, cfg.walkableClimb))
        return false;
    // This filter makes low obstacles within the climb height walkable again, so it has to run
    // before the other two. Run after them, it could bring back ledges and low spaces that they
    // had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    if (!b.compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact))
        return false;
    // Pulls the walkable edge in by the agent's radius, so that paths can treat the agent as a
    // point. Radius 0.3 with cells of 0.1 takes three cells off along walls and drops.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact)) return false;
    // The regions are grown from this distance field, so it has to be built first. The 0 in the
    // next call is the border size: a single tile has no neighbours to overlap.
    if (!rcBuildDistanceField(&ctx, *b.compact)) return false;
    if (!rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    b.contours = rcAllocContourSet();
    if (!b.contours ||
        !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return false;
    b.mesh = rcAllocPolyMesh();
    if (!b.mesh || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.mesh)) return false;
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail || !rcBuildPolyMeshDetail(&ctx, *b.mesh, *b.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *b.detail))
        return false;
    // Every step can succeed and still leave no polygon, for example when the erosion eats all the
    // walkable ground.
    if (b.mesh->npolys == 0) return false;

    // Recast areas are the engine's plus one (0 is Recast's "no area"); flags carry the area bit.
    for (int i = 0; i < b.mesh->npolys; ++i) {
        // Area 3 went in as 4 and comes back as 3, with flag 8. Detour's polygon flags have 16
        // bits, so a polygon of area 16 or above gets no flag and no area mask selects it.
        int area = b.mesh->areas[i] > 0 ? b.mesh->areas[i] - 1 : 0;
        b.mesh->areas[i] = static_cast<unsigned char>(area);
        b.mesh->flags[i] = area < 16 ? static_cast<unsigned short>(1u << area) : 0;
    }

    dtNavMeshCreateParams params;
    // Zero leaves the tile at grid position 0, 0 and the count of off-mesh connections at none.
    std::memset(&params, 0, sizeof(params));
    params.verts = b.mesh->verts;
    params.vertCount = b.mesh->nverts;
    params.polys = b.mesh->polys;
    params.polyAreas = b.mesh->areas;
    params.polyFlags = b.mesh->flags;
    params.polyCount = b.mesh->npolys;
    params.nvp = b.mesh->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // In world units, unlike the fields of the same names in the Recast configuration, which count
    // cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, b.mesh->bmin);
    rcVcopy(params.bmax, b.mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Box queries such as the one in Nearest walk this tree and needn't test every polygon.
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) return false;
    // Copied for SaveBaked before Adopt lets Detour change the tile.
    bakedTile.assign(tileData, tileData + tileSize);
    return Adopt(tileData, tileSize);
}

// Takes over the tile whether it succeeds or not: callers must not free it. On success the Detour
// mesh releases it, through DT_TILE_FREE_DATA.
bool NavMeshData::Adopt(unsigned char* tile, int tileSize) {
    navMesh = dtAllocNavMesh();
    if (!navMesh || dtStatusFailed(navMesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tile);  // a mesh that failed to take the tile did not take ownership either
        return false;
    }
    // The cast picks Detour's const overload of getTile, the public one. There is only one tile,
    // at index 0.
    const dtMeshTile* baked = static_cast<const dtNavMesh*>(navMesh)->getTile(0);
    polygons = baked && baked->header ? baked->header->polyCount : 0;
    if (polygons == 0) return false;
    // Path buffers as large as the mesh and a node for every polygon: only an unreachable end makes a
    // path partial. The node pool's hash has a bucket for every four nodes, so four nodes a polygon
    // keep a search from walking chains of nodes that share a bucket; the search itself is the same.
    navQuery = dtAllocNavMeshQuery();
    // 100 polygons get 404 nodes, and 10 get the minimum of 64. Detour indexes its nodes with 16
    // bits, hence the upper limit.
    if (!navQuery || dtStatusFailed(navQuery->init(navMesh, std::clamp(4 * polygons + 4, 64, 65535))))
        return false;
    search = std::make_unique<PathSearch>(*navMesh);
    // Three floats a corner. The size must stay in step with maxCorners in CalculatePathFrom,
    // which tells Detour how much it may write here.
    straight.resize(static_cast<size_t>(polygons + 2) * 3);
    straightFlags.resize(static_cast<size_t>(polygons + 2));
    BuildTriangulation();
    return true;
}

// Builds the surface from Detour's detail triangles, which follow the height of the ground more
// closely than the flat polygons do.
void NavMeshData::BuildTriangulation() {
    // Vertices shared between triangles are welded.
    std::map<std::tuple<float, float, float>, int> welded;
    // Returns the index of a vertex, adding it at first sight. Positions must match exactly, so
    // vertices a hair apart stay separate.
    auto indexOf = [&](const float* v) {
        auto key = std::make_tuple(v[0], v[1], v[2]);
        auto it = welded.find(key);
        if (it != welded.end()) return it->second;
        int index = static_cast<int>(surface.vertices.size());
        surface.vertices.emplace_back(v[0], v[1], v[2]);
        welded.emplace(key, index);
        return index;
    };
    const dtNavMesh& mesh = *navMesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int j = 0; j < detail.triCount; ++j) {
                // Four bytes a triangle: three vertex indices and a byte of edge flags, which
                // isn't needed here.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
                int corner[3];
                Vector3 at[3];
                // Indices below vertCount are the polygon's own vertices, and the rest run on into
                // the tile's detail vertices. In a polygon of 5 vertices, index 3 is its fourth
                // vertex and index 6 is detail vertex vertBase + 1.
                for (int k = 0; k < 3; ++k) {
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    corner[k] = indexOf(v);
                    at[k] = Vector3(v[0], v[1], v[2]);
                }
                // Exchanging two corners turns a triangle that faces down to face up, as users of
                // the triangulation expect.
                if (Vector3::Cross(at[1] - at[0], at[2] - at[0]).y < 0.0f) std::swap(corner[1], corner[2]);
                surface.indices.insert(surface.indices.end(), corner, corner + 3);
                surface.areas.push_back(poly.getArea());
            }
        }
    }
}

// Keeps the low 16 bits, the width of the polygon flags. A mask of -1 becomes 0xffff and takes
// every polygon with a flag; a mask of 0 takes none.
void NavMeshData::MakeFilter(int areaMask, dtQueryFilter& filter) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
}

// The box chooses the polygons to look at and maxDistance then limits the distance to the point
// found. A polygon counts when its bounds touch the box, so the point itself may lie outside it.
// The outputs are written only on success.
bool NavMeshData::Nearest(Vector3 point, Vector3 halfExtents, int areaMask, float maxDistance,
                          Vector3& nearest, dtPolyRef& poly, float& distance) const {
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    const float center[3] = {point.x, point.y, point.z};
    const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    NearestPolygon search(*navQuery, center);
    navQuery->queryPolygons(center, half, &filter, &search);
    if (!search.best) return false;
    float d = std::sqrt(search.bestDistance);
    if (d > maxDistance) return false;
    nearest = Vector3(search.point[0], search.point[1], search.point[2]);
    poly = search.best;
    distance = d;
    return true;
}

// How far from the mesh an end of a path may lie. The mesh stops a radius short of the walls, so a
// point right at a wall must still reach it: radius 0.3 and cells of 0.1 give 0.7 to each side.
Vector3 NavMeshData::EndExtents() const {
    float across = 2.0f * bakeSettings.agentRadius + bakeSettings.cellSize;
    return Vector3(across, bakeSettings.agentHeight, across);
}

dtStatus NavMeshData::FindPolygons(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                                   const float* endPos, const dtQueryFilter& filter, dtPolyRef* path,
                                   int* count, int maxPath) const {
    // Both searches fill the same buffer and report with Detour's status bits, so
    // CalculatePathFrom doesn't need to know which one ran.
    if (search && search->usable())
        return search->FindPath(startRef, endRef, startPos, endPos, filter, path, count, maxPath);
    return navQuery->findPath(startRef, endRef, startPos, endPos, &filter, path, count, maxPath);
}

// Gives 0 for a reference that the mesh doesn't hold.
int NavMeshData::AreaOf(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(navMesh->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return poly->getArea();
}

bool NavMeshData::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const {
    Vector3 start;
    dtPolyRef startRef = 0;
    float d;
    // The distance limit is too large to matter, so only the box decides. On failure the path is
    // emptied here, so that it doesn't keep the corners of an earlier call.
    if (!Nearest(source, EndExtents(), areaMask, 3.4e38f, start, startRef, d)) {
        path.cornerList.clear();
        path.polygons.clear();
        path.meshSerial = id;
        path.pathStatus = NavMeshPathStatus::PathInvalid;
        return false;
    }
    return CalculatePathFrom(start, startRef, target, areaMask, path);
}

// Expects start to lie on startRef. The path is reset before anything can fail, so each early
// return leaves it invalid and without corners.
bool NavMeshData::CalculatePathFrom(Vector3 start, dtPolyRef startRef, Vector3 target, int areaMask,
                                    NavMeshPath& path) const {
    path.cornerList.clear();
    path.polygons.clear();
    path.meshSerial = id;
    path.pathStatus = NavMeshPathStatus::PathInvalid;
    Vector3 end;
    dtPolyRef endRef = 0;
    float d;
    if (!Nearest(target, EndExtents(), areaMask, 3.4e38f, end, endRef, d)) return false;

    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    if (path.polygons.capacity() < static_cast<size_t>(polygons))
        path.polygons.reserve(static_cast<size_t>(polygons));
    // A path crosses no polygon twice, so the polygon count is room enough; the list is cut to its
    // real length after the search.
    path.polygons.resize(static_cast<size_t>(polygons));
    int count = 0;
    const float startPos[3] = {start.x, start.y, start.z};
    float endPos[3] = {end.x, end.y, end.z};
    dtStatus status =
        FindPolygons(startRef, endRef, startPos, endPos, filter, path.polygons.data(), &count, polygons);
    if (dtStatusFailed(status) || count == 0) {
        path.polygons.clear();
        return false;
    }
    path.polygons.resize(static_cast<size_t>(count));
    // When the target can't be reached the search ends at the polygon it got nearest with, so the
    // last polygon isn't endRef even if the status bit is missing.
    bool partial = (status & DT_PARTIAL_RESULT) != 0 || path.polygons.back() != endRef;
    if (partial) {
        // The reachable point nearest to the target.
        float clamped[3];
        if (dtStatusSucceed(navQuery->closestPointOnPoly(path.polygons.back(), endPos, clamped, nullptr)))
            dtVcopy(endPos, clamped);
    }
    int corners = 0;
    const int maxCorners = polygons + 2;
    // Adds a corner only where the way has to bend, since the options are 0. A path within one
    // polygon is just its start and its end.
    status = navQuery->findStraightPath(startPos, endPos, path.polygons.data(), count, straight.data(),
                                        straightFlags.data(), nullptr, &corners, maxCorners, 0);
    if (dtStatusFailed(status) || corners == 0) {
        path.polygons.clear();
        return false;
    }
    path.cornerList.resize(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i)
        path.cornerList[static_cast<size_t>(i)] =
            Vector3(straight[static_cast<size_t>(i) * 3], straight[static_cast<size_t>(i) * 3 + 1],
                    straight[static_cast<size_t>(i) * 3 + 2]);
    // Set last, once polygons and corners are both in place.
    path.pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine::detail
