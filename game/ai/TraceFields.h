#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// How the hunters' trace events write points and names: [x, y, z] to the millimetre, and ""
// for nothing.
inline nlohmann::json TracePoint(engine::Vector3 v) {
    auto r = [](float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; };
    return nlohmann::json::array({r(v.x), r(v.y), r(v.z)});
}

inline std::string TraceName(const engine::Transform* t) {
    return t && t->gameObject() ? t->gameObject()->name() : std::string();
}
