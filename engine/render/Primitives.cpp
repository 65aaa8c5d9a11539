/*
 * Builds the built-in shapes in code and hands them out, either as new meshes or from a cache with
 * one slot a shape. The shape functions fill a Builder with vertices, join them into triangles by
 * index and end with Finish, which moves the data into a Mesh. Sphere and Capsule only list rings;
 * Revolved turns the rings into vertices and joins neighbouring rings with Strip. Winding is
 * worked out from an outward direction, so shape code need not care which way round its corners
 * go. CreatePrimitive puts the cached mesh and one shared material on a new object.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Collects the data of one mesh. The three vertex vectors grow together, so that an index means
// the same vertex in each; `indices` takes three entries a triangle.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    // Returns the new vertex's index, 0 for the first, which Triangle, Quad and Strip take.
    int Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // Adds a triangle wound clockwise when seen from the side `outward` points to.
    void Triangle(int a, int b, int c, Vector3 outward) {
        // In this left-handed space the cross product points to the side that sees a, b, c
        // clockwise. For the Quad shape, (1, 0, 0) x (1, 1, 0) gives (0, 0, 1); against an outward
        // of (0, 0, -1) the dot product is -1, so b and c change places.
        Vector3 pa = positions[size_t(a)], pb = positions[size_t(b)], pc = positions[size_t(c)];
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Two triangles of a quad a-b-c-d (in order around it).
    void Quad(int a, int b, int c, int d, Vector3 outward) {
        // Both triangles share the diagonal a-c, so the corners must follow the edge of the quad;
        // going round either way works, as Triangle sets the winding.
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // Triangles between two rows of vertices with the same count; `outward` of a triangle from
    // its centroid.
    void Strip(int row0, int row1, int count, const std::function<Vector3(Vector3)>& outward) {
        // Nothing joins the last vertex of a row to its first: 25 vertices give 24 quads. A closed
        // ring must therefore repeat its first vertex at the end.
        for (int i = 0; i < count - 1; ++i) {
            int a = row0 + i, b = row0 + i + 1, c = row1 + i + 1, d = row1 + i;
            Vector3 centre =
                (positions[size_t(a)] + positions[size_t(b)] + positions[size_t(c)] + positions[size_t(d)]) *
                0.25f;
            Vector3 out = outward(centre);
            // At a pole a whole row falls on one point, and one triangle of each quad has no area.
            // Such a triangle is left out, since its cross product is near zero and gives no
            // usable winding; the other one closes the cap.
            if (Vector3::Cross(positions[size_t(b)] - positions[size_t(a)],
                               positions[size_t(c)] - positions[size_t(a)])
                    .sqrMagnitude() > 1e-12f)
                Triangle(a, b, c, out);
            if (Vector3::Cross(positions[size_t(c)] - positions[size_t(a)],
                               positions[size_t(d)] - positions[size_t(a)])
                    .sqrMagnitude() > 1e-12f)
                Triangle(a, c, d, out);
        }
    }
    // Empties the builder into the mesh, so a Builder serves for one mesh only.
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices), 0, true);
        return mesh;
    }
};

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const std::array<Vector3, 6> normals = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                            Vector3::down(),  Vector3::forward(), Vector3::back()};
    // Faces share no vertices, because a corner needs a different normal on each of its three
    // faces: 6 x 4 = 24 vertices and 36 indices.
    for (Vector3 n : normals) {
        // Two axes across the face, so that u and v run along them.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::Cross(Vector3::up(), n);
        // For the face with n = (1, 0, 0), u is (0, 0, -1) and v is (0, 1, 0), so the texture
        // stands upright on the sides. Up and down faces take a fixed u, as up x n would be zero
        // there.
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        int i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        int i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3, n);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float u = float(x) / cells, v = float(z) / cells;
            // Maps 0..1 to -5..5 metres: x = 3 gives u = 0.3 and a position of -2.
            b.Add({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, Vector3::up(), {u, v});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Rows are 11 vertices long, so the neighbour one row on is 11 further. The first cell
            // is 0, 1, 12, 11.
            int a = z * (cells + 1) + x;
            b.Quad(a, a + 1, a + cells + 2, a + cells + 1, Vector3::up());
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    Vector3 n = Vector3::back();
    int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    int i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3, n);
    return b.Finish("Quad");
}

// Rows of a sphere-like surface: for each latitude (-90..90 degrees) a ring of vertices placed
// at `centreY(latitude)`, with a seam vertex repeated at the end of each ring.
struct Ring {
    float latitude;  // degrees
    float centreY;   // height of the centre of the ring's sphere
};

// Rings must come from bottom to top for neighbours to form the surface, and `totalHeight` must be
// at least twice `radius`, or the clamp below gets a lower limit above its upper one.
std::shared_ptr<Mesh> Revolved(const std::string& name, int segments, const std::vector<Ring>& rings,
                               float radius, float totalHeight) {
    Builder b;
    std::vector<int> rows;
    for (const Ring& ring : rings) {
        rows.push_back(static_cast<int>(b.positions.size()));
        float phi = ring.latitude * Mathf::Deg2Rad;
        float y0 = ring.centreY;
        for (int s = 0; s <= segments; ++s) {
            // The last vertex lies where the first does but has u = 1 instead of 0; without it the
            // last quad would squeeze the whole texture backwards into one segment.
            float theta = 2.0f * Mathf::PI * float(s) / float(segments);
            Vector3 n{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
            Vector3 p{n.x * radius, y0 + n.y * radius, n.z * radius};
            // v follows height, not latitude: on the capsule the equators at y = -0.5 and 0.5 get
            // 0.25 and 0.75.
            b.Add(p, n, {float(s) / float(segments), (p.y + totalHeight * 0.5f) / totalHeight});
        }
    }
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        // Outward is measured from the nearest point of the axis segment between the end spheres'
        // centres. For the capsule that segment runs from -0.5 to 0.5, so a centroid at y = 0.8
        // keeps 0.3 and one on the straight side keeps 0. For the sphere it shrinks to the origin.
        b.Strip(rows[r], rows[r + 1], segments + 1, [&](Vector3 c) {
            return Vector3(
                c.x, c.y - std::clamp(c.y, -totalHeight * 0.5f + radius, totalHeight * 0.5f - radius), c.z);
        });
    }
    return b.Finish(name);
}

std::shared_ptr<Mesh> Sphere() {
    std::vector<Ring> rings;
    const int count = 16;
    // 17 rings, 11.25 degrees apart, both poles included.
    for (int r = 0; r <= count; ++r)
        rings.push_back({-90.0f + 180.0f * float(r) / float(count), 0.0f});
    return Revolved("Sphere", 24, rings, 0.5f, 1.0f);
}

std::shared_ptr<Mesh> Capsule() {
    // Two hemispheres 1 m apart; the equator ring appears twice, once for each, and the rows
    // between the two form the straight side.
    std::vector<Ring> rings;
    const int half = 8;
    for (int r = 0; r <= half; ++r)
        rings.push_back({-90.0f + 90.0f * float(r) / float(half), -0.5f});
    // Starts again at latitude 0 with the upper centre, so this ring lies 1 m above the last one
    // and has the same horizontal normals, which keeps the side straight and evenly shaded.
    for (int r = 0; r <= half; ++r)
        rings.push_back({90.0f * float(r) / float(half), 0.5f});
    return Revolved("Capsule", 24, rings, 0.5f, 2.0f);
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    const int segments = 24;
    int bottom = static_cast<int>(b.positions.size());
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? -1.0f : 1.0f;
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * float(s) / float(segments);
            Vector3 n{std::cos(theta), 0.0f, std::sin(theta)};
            b.Add({n.x * 0.5f, y, n.z * 0.5f}, n, {float(s) / float(segments), float(row)});
        }
    }
    // The second row starts 25 vertices after the first. Dropping y from the centroid leaves the
    // direction straight out from the axis.
    b.Strip(bottom, bottom + segments + 1, segments + 1, [](Vector3 c) { return Vector3(c.x, 0.0f, c.z); });
    // The caps repeat the rim with vertices of their own, since their normals point along Y while
    // those of the side point outwards. Each cap is a fan around its centre, and its texture
    // coordinates cut a circle out of the texture.
    for (float y : {-1.0f, 1.0f}) {
        Vector3 n = y < 0 ? Vector3::down() : Vector3::up();
        int centre = b.Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        int first = static_cast<int>(b.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * float(s) / float(segments);
            float cx = std::cos(theta), cz = std::sin(theta);
            b.Add({cx * 0.5f, y, cz * 0.5f}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            b.Triangle(centre, first + s, first + s + 1, n);
    }
    return b.Finish("Cylinder");
}

}  // namespace

std::string Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        default:
            return "Quad";
    }
}

std::shared_ptr<Mesh> Primitives::CreateMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Plane:
            return Plane();
        default:
            return Quad();
    }
}

// Builds a shape's mesh at its first request and keeps it until the program ends. The enum value
// is the array index, so a new shape in PrimitiveType needs a larger array as well as cases in
// Name and CreateMesh.
std::shared_ptr<Mesh> Primitives::SharedMesh(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 6> shared;
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) slot = CreateMesh(type);
    return slot;
}

std::shared_ptr<Material> Primitives::DefaultMaterial() {
    // Made once, at the first call. All callers get the same material, so a change to it shows on
    // every object that still uses it.
    static std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Find("Lit"));
        m->SetName("Default-Material");
        return m;
    }();
    return material;
}

GameObject* Primitives::CreatePrimitive(PrimitiveType type) {
    GameObject* go = GameObject::Create(Name(type));
    go->AddComponent<MeshFilter>()->SetSharedMesh(SharedMesh(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    return go;
}

}  // namespace engine
