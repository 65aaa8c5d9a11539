#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or sweep met. For a mesh collider the triangle, the barycentric coordinate of the
// point in it (x, y and z weight the triangle's first, second and third vertex) and the
// interpolated first texture coordinate are filled in; otherwise the triangle index is -1.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;

    Transform* transform() const;
    // The body the collider belongs to, when it belongs to one.
    Rigidbody* rigidbody() const;
};

}  // namespace engine
