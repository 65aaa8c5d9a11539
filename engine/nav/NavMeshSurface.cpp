/*
 * Gathers the scene's marked colliders as world-space triangles, gets a navigation mesh for them
 * and registers it with the NavSystem. Awake tries the baked file before it bakes; BuildNavMesh
 * goes straight to the bake. Both hand their result to Use, which swaps the mesh. The registered
 * flag records whether this surface has added its mesh, so that an AddMesh is matched by one
 * RemoveMesh. The directory for baked files is shared by all surfaces of the process.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/internal/NavMeshData.h"
#include "engine/nav/internal/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Appends colliders to a bake input: three floats a vertex, three indices and one area a triangle.
// Vertices go in already transformed to world space, so one list can hold the shapes of many
// objects.
class GeometryCollector {
public:
    explicit GeometryCollector(detail::NavBakeInput& out) : out(out) {}

    void Add(const Collider& collider, int area) {
        const Transform* t = collider.transform();
        switch (collider.kind()) {
            case ColliderKind::Box: {
                const auto& box = static_cast<const BoxCollider&>(collider);
                AddBox(*t, box.center(), box.size() * 0.5f, area);
                break;
            }
            case ColliderKind::Sphere: {
                // Round shapes bake as their boxes: good enough for blocking the way.
                const auto& sphere = static_cast<const SphereCollider&>(collider);
                float r = sphere.radius();
                // The radius is the half extent on each axis: radius 0.5 gives a box one unit wide
                // before the transform scales it.
                AddBox(*t, sphere.center(), Vector3(r, r, r), area);
                break;
            }
            case ColliderKind::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(collider);
                float r = capsule.radius();
                // The half height never drops below the radius: height 0.6 with radius 0.5 gives
                // 0.5 on y, not 0.3.
                AddBox(*t, capsule.center(), Vector3(r, std::max(capsule.height() * 0.5f, r), r), area);
                break;
            }
            case ColliderKind::Mesh: {
                const PhysicsMesh* mesh = static_cast<const MeshCollider&>(collider).sharedMesh();
                if (!mesh) break;
                // Read before the vertices go in. The mesh's indices count from its own first
                // vertex, so with 8 vertices already collected its index 2 becomes 10.
                int base = VertexCount();
                for (Vector3 v : mesh->vertices)
                    AddVertex(t->TransformPoint(v));
                // One or two indices left over at the end make no triangle: 7 indices give two.
                for (int i = 0; i + 2 < static_cast<int>(mesh->indices.size()); i += 3) {
                    out.triangles.push_back(base + mesh->indices[static_cast<size_t>(i)]);
                    out.triangles.push_back(base + mesh->indices[static_cast<size_t>(i + 1)]);
                    out.triangles.push_back(base + mesh->indices[static_cast<size_t>(i + 2)]);
                    out.areas.push_back(static_cast<unsigned char>(area));
                }
                break;
            }
            case ColliderKind::CharacterController:
                break;  // characters are not scenery
        }
    }

private:
    int VertexCount() const { return static_cast<int>(out.vertices.size() / 3); }

    void AddVertex(Vector3 v) {
        out.vertices.push_back(v.x);
        out.vertices.push_back(v.y);
        out.vertices.push_back(v.z);
    }

    // Adds eight corners and twelve triangles, two a face. Corner i takes the positive half on
    // each axis whose bit is set: corner 5 is +x, -y, +z.
    void AddBox(const Transform& t, Vector3 center, Vector3 half, int area) {
        int base = VertexCount();
        Vector3 corners[8];
        for (int i = 0; i < 8; ++i) {
            Vector3 local(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                          center.z + ((i & 4) ? half.z : -half.z));
            corners[i] = t.TransformPoint(local);
            AddVertex(corners[i]);
        }
        Vector3 middle = t.TransformPoint(center);
        // Each face by its four corners (bit 0 is +x, bit 1 +y, bit 2 +z), turned to face out.
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            Vector3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
            // Corners a and c lie opposite each other, so their midpoint is the centre of the
            // face, and the vector from the box's middle to it points out.
            Vector3 outward = (a + c) * 0.5f - middle;
            // A transform that mirrors the box reverses the winding of its faces. The bake walks
            // only on triangles that face up, so without the flip the top of a mirrored box would
            // not be walkable.
            bool flip = Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f;
            AddTriangle(base + f[0], base + (flip ? f[2] : f[1]), base + (flip ? f[1] : f[2]), area);
            AddTriangle(base + f[0], base + (flip ? f[3] : f[2]), base + (flip ? f[2] : f[3]), area);
        }
    }

    void AddTriangle(int a, int b, int c, int area) {
        out.triangles.push_back(a);
        out.triangles.push_back(b);
        out.triangles.push_back(c);
        out.areas.push_back(static_cast<unsigned char>(area));
    }

    detail::NavBakeInput& out;
};

// Tells an empty directory that was set on purpose from one not chosen yet; only the latter is
// replaced by the executable's directory.
bool bakedDirectoryChosen = false;
std::string bakedDirectory;

// Follows the Linux link to the running program. When it can't be read the result is empty, which
// turns the loading of baked files off.
std::string ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;

// The copy shares the mesh but not the registration: it starts unregistered and adds the mesh
// itself when it is enabled.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other),
      agentRadius(other.agentRadius),
      agentHeight(other.agentHeight),
      agentClimb(other.agentClimb),
      agentSlope(other.agentSlope),
      cellSize(other.cellSize),
      cellHeight(other.cellHeight),
      minRegionArea(other.minRegionArea),
      mergeRegionArea(other.mergeRegionArea),
      bakedMeshFile(other.bakedMeshFile),
      data(other.data) {}

NavMeshSurface::~NavMeshSurface() {
    if (registered && data) detail::NavSystem::Get().RemoveMesh(data.get());
}

int NavMeshSurface::BakesPerformed() {
    return detail::NavMeshData::BakesPerformed();
}

const std::string& NavMeshSurface::BakedMeshDirectory() {
    if (!bakedDirectoryChosen) {
        bakedDirectoryChosen = true;
        bakedDirectory = ExecutableDirectory();
    }
    return bakedDirectory;
}

void NavMeshSurface::SetBakedMeshDirectory(std::string directory) {
    bakedDirectoryChosen = true;
    bakedDirectory = std::move(directory);
}

// A copy of a surface that had a mesh arrives with data set and keeps it. Otherwise the input is
// collected once and serves both the check of the file and the bake.
void NavMeshSurface::Awake() {
    if (data) return;
    detail::NavBakeInput input;
    CollectInput(input);
    const detail::NavBakeSettings settings = Settings();
    std::shared_ptr<const detail::NavMeshData> mesh = LoadBakedMesh(input, settings);
    if (!mesh) mesh = Bake(input, settings);
    Use(std::move(mesh));
}

// Use may have registered the mesh already during Awake, so the flag is checked to keep it from
// being added twice.
void NavMeshSurface::OnEnable() {
    if (data && !registered) {
        detail::NavSystem::Get().AddMesh(data);
        registered = true;
    }
}

void NavMeshSurface::OnDisable() {
    if (registered && data) detail::NavSystem::Get().RemoveMesh(data.get());
    registered = false;
}

// The old mesh is replaced even when the new bake finds nothing; the surface then has no mesh.
void NavMeshSurface::BuildNavMesh() {
    detail::NavBakeInput input;
    CollectInput(input);
    const detail::NavBakeSettings settings = Settings();
    Use(Bake(input, settings));
}

bool NavMeshSurface::SaveBakedMesh(const std::string& path) const {
    return data && data->SaveBaked(path);
}

// Looks through the whole scene, not just below this surface. The order in which colliders are met
// is the order of the triangles, and the input's hash depends on it.
void NavMeshSurface::CollectInput(detail::NavBakeInput& input) const {
    GeometryCollector collector(input);
    for (GameObject* root : gameObject()->scene()->GetRootGameObjects()) {
        for (Collider* collider : root->GetComponentsInChildren<Collider>(false)) {
            if (!collider->IsEnabledSelf() || collider->isTrigger()) continue;
            // A collider without a source on its object or above it is left out, so it neither
            // carries nor blocks agents.
            const NavMeshSource* source = collider->gameObject()->GetComponentInParent<NavMeshSource>();
            if (source) collector.Add(*collider, source->area);
        }
    }
}

detail::NavBakeSettings NavMeshSurface::Settings() const {
    detail::NavBakeSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    // The bake divides by both cell sizes, so they are kept above zero: a cell size of 0 becomes
    // 0.01.
    settings.cellSize = std::max(cellSize, 0.01f);
    settings.cellHeight = std::max(cellHeight, 0.01f);
    settings.minRegionArea = std::max(minRegionArea, 0.0f);
    settings.mergeRegionArea = std::max(mergeRegionArea, 0.0f);
    return settings;
}

std::shared_ptr<const detail::NavMeshData> NavMeshSurface::LoadBakedMesh(
    const detail::NavBakeInput& input, const detail::NavBakeSettings& settings) {
    const std::string& directory = BakedMeshDirectory();
    // Null here, as in the failures below, sends Awake on to the bake. This case logs nothing,
    // since no file was asked for.
    if (bakedMeshFile.empty() || directory.empty()) return nullptr;
    detail::BakedFileLoad result = detail::BakedFileLoad::Missing;
    auto mesh = detail::NavMeshData::LoadBaked(gameObject()->scene()->name(), input, settings,
                                               directory + "/" + bakedMeshFile, result);
    // The file's name only, not where it lies: runs from two checkouts log the same lines.
    switch (result) {
        case detail::BakedFileLoad::Loaded:
            Log::Info("Loaded the baked navigation mesh " + bakedMeshFile + ".", this);
            break;
        // The mesh can be null here, when an earlier bake found nothing walkable. Awake then calls
        // Bake, which gets the same kept null and logs the warning.
        case detail::BakedFileLoad::Kept:
            break;  // loaded or baked before in this run
        case detail::BakedFileLoad::Missing:
            Log::Info("Baking the navigation mesh: there is no " + bakedMeshFile + " to load.", this);
            break;
        case detail::BakedFileLoad::Unreadable:
            Log::Info("Baking the navigation mesh: " + bakedMeshFile + " can't be read.", this);
            break;
        case detail::BakedFileLoad::OtherInput:
            Log::Info("Baking the navigation mesh: " + bakedMeshFile +
                          " was baked from other geometry or settings.",
                      this);
            break;
    }
    return mesh;
}

std::shared_ptr<const detail::NavMeshData> NavMeshSurface::Bake(const detail::NavBakeInput& input,
                                                                const detail::NavBakeSettings& settings) {
    auto baked = detail::NavMeshData::Bake(gameObject()->scene()->name(), input, settings);
    if (!baked) Log::Warning("The navigation mesh bake found nothing walkable in the scene.", this);
    return baked;
}

void NavMeshSurface::Use(std::shared_ptr<const detail::NavMeshData> mesh) {
    // Taken out while data still owns the mesh, since RemoveMesh is given a bare pointer.
    if (registered && data) detail::NavSystem::Get().RemoveMesh(data.get());
    data = std::move(mesh);
    registered = false;
    // An inactive surface only stores the mesh; OnEnable adds it later.
    if (data && isActiveAndEnabled()) {
        detail::NavSystem::Get().AddMesh(data);
        registered = true;
    }
}

}  // namespace engine
