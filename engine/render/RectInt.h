#pragma once

namespace engine {

// A rectangle of whole pixels: (x, y) is its lower-left pixel, origin at the bottom left.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const { return px >= x && py >= y && px < xMax() && py < yMax(); }
    // The part of this rectangle inside `bounds` (empty when they do not overlap).
    constexpr RectInt ClampedTo(const RectInt& bounds) const {
        int x0 = x > bounds.x ? x : bounds.x;
        int y0 = y > bounds.y ? y : bounds.y;
        int x1 = xMax() < bounds.xMax() ? xMax() : bounds.xMax();
        int y1 = yMax() < bounds.yMax() ? yMax() : bounds.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace engine
