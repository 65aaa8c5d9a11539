#pragma once

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Material;
class Mesh;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// The built-in shapes, all centred on the origin with normals, first texture coordinates and
// clockwise front faces: a 1 m cube; a 10 m x 10 m plane facing up (11 x 11 vertices); a 1 m
// quad in XY facing -Z (towards a camera that looks along +Z); a sphere of diameter 1; a capsule
// and a cylinder 2 m tall and 1 m across, standing on Y.
class Primitives {
public:
    // One shared mesh a shape (do not change it; copy it first).
    static std::shared_ptr<Mesh> SharedMesh(PrimitiveType type);
    // A new mesh of the shape.
    static std::shared_ptr<Mesh> CreateMesh(PrimitiveType type);
    // The white lit material new primitives get ("Default-Material", on the "Lit" shader).
    static std::shared_ptr<Material> DefaultMaterial();
    // An object named after the shape ("Cube", "Sphere", ...) with a MeshFilter holding the
    // shared mesh and a MeshRenderer with the default material. Colliders are added by the
    // physics module's own helper.
    static GameObject* CreatePrimitive(PrimitiveType type);
    static std::string Name(PrimitiveType type);
};

}  // namespace engine
