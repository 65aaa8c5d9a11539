#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: position (x, y) is its minimum corner, width and height its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // The edges; with a negative width or height xMin > xMax (or yMin > yMax) and the
    // rectangle contains and overlaps nothing.
    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Setting one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float value) {
        float oldXMax = x + width;
        x = value;
        width = oldXMax - x;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMin(float value) {
        float oldYMax = y + height;
        y = value;
        height = oldYMax - y;
    }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    // Moves the rectangle, keeping its size.
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }

    // True when the point lies inside; the minimum edges belong to the rectangle, the maximum
    // edges do not, so rectangles that tile a plane never share a point.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // True when the two rectangles share an area (touching edges do not count).
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    // The point at normalised coordinates (0..1 across, 0..1 up) inside the rectangle.
    constexpr Vector2 NormalizedToPoint(Vector2 normalized) const {
        return {Mathf::LerpUnclamped(x, x + width, Mathf::Clamp01(normalized.x)),
                Mathf::LerpUnclamped(y, y + height, Mathf::Clamp01(normalized.y))};
    }
    // The normalised coordinates (each clamped to 0..1) of a point.
    constexpr Vector2 PointToNormalized(Vector2 point) const {
        return {Mathf::InverseLerp(x, x + width, point.x), Mathf::InverseLerp(y, y + height, point.y)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
