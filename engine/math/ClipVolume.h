#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

// Whether any part of a world-space box may lie inside the volume a world-to-clip matrix sees
// (OpenGL clip space): false only when all eight corners are outside one and the same plane, so a
// box seen at all is never ruled out.
inline bool IntersectsClipVolume(const Matrix4x4& worldToClip, const Bounds& box) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p(corner & 1 ? box.max().x : box.min().x, corner & 2 ? box.max().y : box.min().y,
                  corner & 4 ? box.max().z : box.min().z);
        Vector4 c = worldToClip * Vector4(p.x, p.y, p.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int plane : outside) {
        if (plane == 8) return false;
    }
    return true;
}

}  // namespace engine
