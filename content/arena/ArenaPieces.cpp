/*
 * Builds solid level pieces (boxes, ramps, walls with doorways, cylinders) as objects whose meshes
 * and colliders are sized directly in metres. Boxes and ramps go through Block, which joins a mesh
 * from BoxMesh to an object from Solid and adds the box collider. WallLine cuts a wall into boxes
 * around its doorways and hands each to SolidBlock, while SolidCylinder shapes its own mesh and
 * picks its own collider. No state is kept between calls.
 */
#include "content/arena/ArenaPieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// The unit cube scaled to `size`, its texture coordinates in metres from `uvOrigin` divided by
// the tile size: each face maps the two axes it spans, so a pattern keeps its size on every face.
std::shared_ptr<engine::Mesh> BoxMesh(const std::string& name, Vector3 size, Vector3 uvOrigin,
                                      float tileSize) {
    // The mesh is rewritten below, so each block needs one of its own.
    auto mesh = engine::Primitives::CreateMesh(engine::PrimitiveType::Cube);
    mesh->SetName(name);
    std::vector<Vector3> positions = mesh->vertices();
    const std::vector<Vector3>& normals = mesh->normals();
    std::vector<Vector2> uvs(positions.size());
    // The floor of 1 cm keeps a zero or negative tile size from breaking the divisions below.
    float tile = std::max(tileSize, 0.01f);
    for (size_t i = 0; i < positions.size(); ++i) {
        Vector3 p = Vector3::Scale(positions[i], size);
        positions[i] = p;
        Vector3 w = p + uvOrigin;
        Vector3 n = normals[i];
        if (std::fabs(n.y) > 0.5f)
            uvs[i] = Vector2(w.x, w.z) / tile;
        else if (std::fabs(n.x) > 0.5f)
            uvs[i] = Vector2(w.z, w.y) / tile;
        else
            uvs[i] = Vector2(w.x, w.y) / tile;
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uvs));
    // The bounds must follow the moved vertices, or they would still describe the unit cube.
    mesh->RecalculateBounds();
    return mesh;
}

// Adds no collider: each caller must add the one that fits its shape.
GameObject* Solid(const std::string& name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                  const Surface& surface, int layer) {
    auto* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(surface.material);
    return go;
}

GameObject* Block(const std::string& name, Transform* parent, Vector3 centre, Vector3 size,
                  Quaternion rotation, Vector3 uvOrigin, const Surface& surface, int layer) {
    auto* go = Solid(name, parent, BoxMesh(name, size, uvOrigin, surface.tileSize), surface, layer);
    go->transform()->SetPositionAndRotation(centre, rotation);
    // The size is baked into the vertices and no scale is set on the transform, so the collider
    // takes the same metres as the mesh.
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

}  // namespace

// Passing the centre as texture origin makes the pattern follow world position, so it runs on
// across touching blocks. With 2 m tiles, a top face spanning x 8 to 12 maps to 4..6, and its
// neighbour starts at 6.
GameObject* SolidBlock(const std::string& name, Transform* parent, Vector3 centre, Vector3 size,
                       const Surface& surface, int layer) {
    return Block(name, parent, centre, size, Quaternion::identity(), centre, surface, layer);
}

// A turned block maps its texture from its own centre, since its local axes no longer match the
// world's.
GameObject* SolidBlock(const std::string& name, Transform* parent, Vector3 centre, Vector3 size,
                       Quaternion rotation, const Surface& surface, int layer) {
    return Block(name, parent, centre, size, rotation, Vector3::zero(), surface, layer);
}

// The two points must differ and not lie straight above each other, as the direction between them
// sets the rotation.
GameObject* RampBlock(const std::string& name, Transform* parent, Vector3 bottom, Vector3 top, float width,
                      float thickness, const Surface& surface, int layer) {
    Vector3 along = top - bottom;
    Quaternion rotation = Quaternion::LookRotation(along.normalized(), Vector3::up());
    Vector3 normal = rotation * Vector3::up();
    // Sinking the centre half the thickness along the normal puts the top face, not the box's
    // middle, through both points. From (0, 0, 6) to (0, 4, 14) the box is about 8.94 m long and
    // climbs about 26.6 degrees.
    Vector3 centre = (bottom + top) * 0.5f - normal * (thickness * 0.5f);
    return Block(name, parent, centre, Vector3(width, thickness, along.magnitude()), rotation,
                 Vector3::zero(), surface, layer);
}

// Points are (x, z) pairs; doorway spans are distances from the start of the wall, and their
// heights count from baseY. The returned parent has no mesh or collider, only the pieces do.
GameObject* WallLine(const std::string& name, Transform* parent, Vector2 from, Vector2 to, float baseY,
                     float height, float thickness, std::span<const Doorway> doorways, const Surface& surface,
                     int layer) {
    auto* wall = GameObject::Create(name, parent);
    wall->SetLayer(layer);
    Vector2 delta = to - from;
    float length = delta.magnitude();
    // Avoids dividing by zero; the caller still gets a valid, empty wall.
    if (length < 1e-4f) return wall;
    Vector2 dir = delta / length;
    bool axisAligned = std::fabs(dir.x) < 1e-4f || std::fabs(dir.y) < 1e-4f;
    Quaternion rotation = Quaternion::Euler(0.0f, std::atan2(dir.x, dir.y) * engine::Mathf::Rad2Deg, 0.0f);

    // One piece from distance a to b along the wall, between heights y0 and y1.
    auto piece = [&](const std::string& pieceName, float a, float b, float y0, float y1) {
        if (b - a < 0.01f || y1 - y0 < 0.01f) return;
        Vector2 mid = from + dir * ((a + b) * 0.5f);
        Vector3 centre(mid.x, (y0 + y1) * 0.5f, mid.y);
        // Walls along x or z swap their dimensions instead of turning, which keeps the
        // world-aligned texture.
        if (axisAligned) {
            bool alongX = std::fabs(dir.x) > 0.5f;
            Vector3 size = alongX ? Vector3(b - a, y1 - y0, thickness) : Vector3(thickness, y1 - y0, b - a);
            SolidBlock(pieceName, wall->transform(), centre, size, surface, layer);
        } else {
            SolidBlock(pieceName, wall->transform(), centre, Vector3(thickness, y1 - y0, b - a), rotation,
                       surface, layer);
        }
    };

    std::vector<Doorway> gaps(doorways.begin(), doorways.end());
    // The sweep below needs doorways in order of their start.
    std::sort(gaps.begin(), gaps.end(), [](const Doorway& a, const Doorway& b) { return a.from < b.from; });
    float cursor = 0.0f;
    int segment = 0, lintel = 0;
    // A 10 m wall, 3 m high, with a doorway from 4 to 5.2 and 2.2 high gives a segment 0..4, a
    // lintel 4..5.2 between heights 2.2 and 3, and after the loop a segment 5.2..10.
    for (const Doorway& gap : gaps) {
        float a = std::clamp(gap.from, 0.0f, length), b = std::clamp(gap.to, 0.0f, length);
        if (a > cursor)
            piece(name + " Segment " + std::to_string(++segment), cursor, a, baseY, baseY + height);
        if (gap.height < height)
            piece(name + " Lintel " + std::to_string(++lintel), a, b, baseY + gap.height, baseY + height);
        // Taking the maximum stops a doorway nested in a wider one from moving the cursor back and
        // walling up the opening.
        cursor = std::max(cursor, b);
    }
    if (cursor < length)
        piece(name + " Segment " + std::to_string(++segment), cursor, length, baseY, baseY + height);
    return wall;
}

GameObject* SolidCylinder(const std::string& name, Transform* parent, Vector3 base, float diameter,
                          float height, const Surface& surface, int layer, float buriedEnds) {
    auto mesh = engine::Primitives::CreateMesh(engine::PrimitiveType::Cylinder);
    mesh->SetName(name);
    std::vector<Vector3> positions = mesh->vertices();
    std::vector<Vector2> uvs = mesh->uv();
    const std::vector<Vector3>& normals = mesh->normals();
    float tile = std::max(surface.tileSize, 0.01f);
    for (size_t i = 0; i < positions.size(); ++i) {
        // Height is halved because the primitive is two units tall and one across.
        Vector3 p = Vector3::Scale(positions[i], Vector3(diameter, height * 0.5f, diameter));
        positions[i] = p;
        if (std::fabs(normals[i].y) > 0.5f)
            uvs[i] = Vector2(p.x, p.z) / tile;
        else
            uvs[i] = Vector2(uvs[i].x * engine::Mathf::PI * diameter, p.y + height * 0.5f) / tile;
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uvs));
    mesh->RecalculateBounds();

    auto* go = Solid(name, parent, std::move(mesh), surface, layer);
    go->transform()->SetPosition(base + Vector3(0.0f, height * 0.5f, 0.0f));
    // The capsule's round ends reach buriedEnds past the mesh at top and bottom. With diameter 1,
    // height 4 and buriedEnds 0.5 it is 5 m tall, so its straight part covers exactly the 4 m in
    // view.
    if (buriedEnds > 0.0f) {
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(diameter * 0.5f);
        capsule->SetHeight(height + 2.0f * buriedEnds);
    } else {
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(diameter, height, diameter));
    }
    return go;
}

}  // namespace content
