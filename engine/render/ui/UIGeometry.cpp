/*
 * Builds the triangles for images and for quads in general. Every adder appends, giving each
 * vertex one entry in `positions`, `uvs` and `colors`, and offsets its indices by the vertices
 * already there. AddImage chooses the rectangle, crops it for a filled image and ends in AddQuad
 * or AddRadialFill. The three vertex arrays have to stay equally long, because an index refers to
 * the same slot in each.
 */
#include "engine/render/ui/UIGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// The part of `area` a sprite of `aspect` (width over height) fills when it keeps its aspect,
// centred.
Rect Fit(const Rect& area, float aspect) {
    // Returning the area unchanged here also keeps the divisions below away from zero.
    if (!(aspect > 0.0f) || area.width <= 0.0f || area.height <= 0.0f) return area;
    Rect r = area;
    // An area of 200 x 100 with aspect 1 is too wide: the width becomes 100 and x moves in by 50.
    // A 100 x 200 area with aspect 2 keeps its width, gets a height of 50 and moves up by 75.
    if (area.width / area.height > aspect) {
        r.width = area.height * aspect;
        r.x = area.x + (area.width - r.width) * 0.5f;
    } else {
        r.height = area.width / aspect;
        r.y = area.y + (area.height - r.height) * 0.5f;
    }
    return r;
}

}  // namespace

// Vectors keep their capacity when cleared, so an object reused for many graphics soon stops
// allocating.
void UIGeometry::Clear() {
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

void UIGeometry::AddQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], const Color32 (&color)[4]) {
    // Taken before the vertices are pushed: with one quad already present it is 4, and the indices
    // become 4, 5, 6, 6, 7, 4.
    const int first = static_cast<int>(positions.size());
    for (int i = 0; i < 4; ++i) {
        positions.push_back(corners[i]);
        uvs.push_back(uv[i]);
        colors.push_back(color[i]);
    }
    // Two triangles share the diagonal from lower left to upper right, both clockwise with y up.
    for (int i : {0, 1, 2, 2, 3, 0})
        indices.push_back(first + i);
}

void UIGeometry::AddQuad(const Rect& area, const Rect& uv, Color32 color) {
    const Vector3 corners[4] = {{area.xMin(), area.yMin(), 0.0f},
                                {area.xMin(), area.yMax(), 0.0f},
                                {area.xMax(), area.yMax(), 0.0f},
                                {area.xMax(), area.yMin(), 0.0f}};
    const Vector2 uvs4[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    const Color32 colors4[4] = {color, color, color, color};
    AddQuad(corners, uvs4, colors4);
}

void UIGeometry::AddImage(const Image& image, const Rect& area) {
    const Color32 white(255, 255, 255, 255);
    Rect r = area;
    if (image.preserveAspect && image.sprite && image.sprite->height() > 0)
        r = Fit(area, static_cast<float>(image.sprite->width()) / static_cast<float>(image.sprite->height()));
    // Checked after fitting, so neither a collapsed area nor a sprite of zero width adds
    // triangles.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (image.type == Image::Type::Simple) {
        AddQuad(r, Rect(0.0f, 0.0f, 1.0f, 1.0f), white);
        return;
    }
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // The uvs are cut by the same share as the rectangle, so the picture is cropped and
            // not squeezed. A fill of 0.25 from the right of a 200 wide area covers x 150 to 200
            // and u 0.75 to 1.
            const bool fromRight = image.fillOrigin == 1;
            Rect part(fromRight ? r.xMax() - r.width * fill : r.xMin(), r.yMin(), r.width * fill, r.height);
            AddQuad(part, Rect(fromRight ? 1.0f - fill : 0.0f, 0.0f, fill, 1.0f), white);
            break;
        }
        case Image::FillMethod::Vertical: {
            // Works like the horizontal case: a fill of 0.25 from the top shows v from 0.75 to 1.
            const bool fromTop = image.fillOrigin == 1;
            Rect part(r.xMin(), fromTop ? r.yMax() - r.height * fill : r.yMin(), r.width, r.height * fill);
            AddQuad(part, Rect(0.0f, fromTop ? 1.0f - fill : 0.0f, 1.0f, fill), white);
            break;
        }
        case Image::FillMethod::Radial360:
            AddRadialFill(r, fill, image.fillOrigin, image.fillClockwise, white);
            break;
    }
}

// Walks the outline from the start angle to the end angle, adding each corner it passes, and joins
// neighbouring points to the centre. A clockwise quarter from the bottom visits -90, -135 and -180
// degrees, which makes two triangles.
void UIGeometry::AddRadialFill(const Rect& area, float amount, int origin, bool clockwise, Color32 color) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        AddQuad(area, Rect(0.0f, 0.0f, 1.0f, 1.0f), color);
        return;
    }
    // Angles on the square -1..1 that the rectangle is stretched from, so that a quarter of the
    // fill is a quarter of the turn whatever the rectangle's shape.
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // The double remainder brings negative origins into range too: -1 becomes 3.
    const float start = kStart[((origin % 4) + 4) % 4];
    // Angles grow counterclockwise, so a clockwise sweep is negative.
    const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // The corners the sweep passes, in the order it passes them.
    for (int k = -6; k <= 6; ++k) {
        // The range of k gives corners from -495 to 585 degrees, enough for a sweep of under a
        // full turn either way from the starts above.
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        const float along = clockwise ? start - corner : corner - start;
        // The strict bounds leave out a corner at either end, which would only add a triangle
        // without area.
        if (along > 0.0f && along < std::fabs(sweep)) angles.push_back(corner);
    }
    // The start angle stays first. The corners were collected in rising order, so a clockwise
    // sweep needs them reversed.
    std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return clockwise ? a > b : a < b; });
    angles.push_back(start + sweep);

    auto point = [&](float degrees) {
        const float rad = degrees * Mathf::Deg2Rad;
        float x = std::cos(rad), y = std::sin(rad);
        // Dividing by the larger coordinate pushes a point from the circle out to the square's
        // edge: 30 degrees, (0.866, 0.5), becomes (1, 0.577).
        const float m = std::max(std::fabs(x), std::fabs(y));
        return Vector2(x / m, y / m);
    };
    auto add = [&](Vector2 p) {
        positions.emplace_back(area.x + (p.x + 1.0f) * 0.5f * area.width,
                               area.y + (p.y + 1.0f) * 0.5f * area.height, 0.0f);
        uvs.emplace_back((p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f);
        colors.push_back(color);
    };
    const int centre = static_cast<int>(positions.size());
    add(Vector2(0.0f, 0.0f));
    for (float a : angles)
        add(point(a));
    // The outline points follow the centre vertex, so n angles make n - 1 triangles.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        indices.push_back(centre);
        indices.push_back(centre + 1 + static_cast<int>(i));
        indices.push_back(centre + 2 + static_cast<int>(i));
    }
}

}  // namespace engine
