#pragma once

#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Image;

// Triangles of one UI graphic in its own local space (the RectTransform's, whose origin is the
// pivot), with texture coordinates and vertex colours; what the UI renderer uploads as a mesh.
class UIGeometry {
public:
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<int> indices;

    void Clear();
    bool empty() const { return indices.empty(); }
    bool operator==(const UIGeometry&) const = default;

    // Lower-left, upper-left, upper-right, lower-right, as label quads are ordered.
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], const Color32 (&color)[4]);
    void AddQuad(const Rect& area, const Rect& uv, Color32 color);

    // The image's picture over `area` (its rectangle): stretched, fitted when it keeps its
    // aspect, and only the filled part of a filled image. Vertex colours are white; the image's
    // colour goes to the material.
    void AddImage(const Image& image, const Rect& area);

    // The part of `area` that a Radial360 fill of `amount` shows, as a fan from the centre.
    // `origin` 0 bottom, 1 right, 2 top, 3 left.
    void AddRadialFill(const Rect& area, float amount, int origin, bool clockwise, Color32 color);
};

}  // namespace engine
