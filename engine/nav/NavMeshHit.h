#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A point found on the navigation mesh.
struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;  // from the point asked about
    int mask = 0;           // the area bit of the polygon it lies on
    bool hit = false;
};

}  // namespace engine
