#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

// The building blocks of the arena and its sets. Every piece is a solid: a mesh sized in metres
// (the transform keeps unit scale), its MeshRenderer and a collider of the same shape, on the
// layer given, so that what the player sees is exactly what characters, cameras, rays and the
// navigation bake meet.
namespace content {

// A material and the length in metres that one repeat of its texture covers.
struct Surface {
    std::shared_ptr<engine::Material> material;
    float tileSize = 1.0f;
};

// A gap in a wall: `from` and `to` are distances along the wall from its start, `height` is how
// high the opening reaches above the wall's base (the wall above it stays as a lintel; a height
// at or above the wall's leaves no lintel).
struct Doorway {
    float from = 0.0f;
    float to = 0.0f;
    float height = 2.4f;
};

// An axis-aligned box around `centre`. Its texture is laid out in world space, so neighbouring
// blocks of the same surface continue each other's pattern.
engine::GameObject* SolidBlock(const std::string& name, engine::Transform* parent, engine::Vector3 centre,
                               engine::Vector3 size, const Surface& surface, int layer);
// A turned box; its texture follows the box.
engine::GameObject* SolidBlock(const std::string& name, engine::Transform* parent, engine::Vector3 centre,
                               engine::Vector3 size, engine::Quaternion rotation, const Surface& surface,
                               int layer);

// A sloped slab whose top face runs from the middle of its lower edge (`bottom`) to the middle of
// its upper edge (`top`), `width` across, `thickness` deep below the walking surface. The slab's
// local up is the surface normal, its local forward runs up the slope.
engine::GameObject* RampBlock(const std::string& name, engine::Transform* parent, engine::Vector3 bottom,
                              engine::Vector3 top, float width, float thickness, const Surface& surface,
                              int layer);

// A straight wall from `from` to `to` (x and z of its centre line) standing on `baseY`, with
// openings. Returns a parent object named `name` at the origin whose children are the wall's
// pieces, named "<name> Segment n" and "<name> Lintel n".
engine::GameObject* WallLine(const std::string& name, engine::Transform* parent, engine::Vector2 from,
                             engine::Vector2 to, float baseY, float height, float thickness,
                             std::span<const Doorway> doorways, const Surface& surface, int layer);

// An upright cylinder standing on `base`. The collider is a capsule of the cylinder's radius
// reaching `buriedEnds` past each end (for pillars whose ends sit inside a floor and a ceiling)
// or, with `buriedEnds` 0, a box around the cylinder so that its top is flat to stand on.
engine::GameObject* SolidCylinder(const std::string& name, engine::Transform* parent, engine::Vector3 base,
                                  float diameter, float height, const Surface& surface, int layer,
                                  float buriedEnds = 0.0f);

}  // namespace content
