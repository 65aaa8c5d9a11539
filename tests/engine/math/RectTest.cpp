/*
 * Checks a rectangle stored as position plus size, whose edge setters move one side while the
 * opposite side stays put. The remaining tests fix how borders count for points and for other
 * rectangles, and how coordinates inside the rectangle convert to fractions and back.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Rect;
using engine::Vector2;

TEST(Rect, EdgesCentreAndSetters) {
    // The setter calls further down build on each other, so their order matters to each expected
    // value.
    Rect r{1, 2, 10, 4};
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 11.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 6.0f);
    EXPECT_EQ(r.center(), Vector2(6, 4));
    EXPECT_EQ(r.size(), Vector2(10, 4));
    EXPECT_EQ(r.position(), Vector2(1, 2));
    EXPECT_EQ(r.min(), Vector2(1, 2));
    EXPECT_EQ(r.max(), Vector2(11, 6));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), Rect(1, 2, 3, 4));

    r.SetXMin(3);  // the right edge stays
    EXPECT_EQ(r, Rect(3, 2, 8, 4));
    r.SetYMax(10);
    EXPECT_EQ(r, Rect(3, 2, 8, 8));
    // The upper edge stays at 10, so lowering the minimum from 2 to 0 grows the height from 8 to
    // 10.
    r.SetYMin(0);
    EXPECT_EQ(r, Rect(3, 0, 8, 10));
    r.SetXMax(5);
    EXPECT_EQ(r, Rect(3, 0, 2, 10));
    // The size is kept: the position becomes the centre minus half of (2, 10), which is (-1, -5).
    r.SetCenter({0, 0});
    EXPECT_EQ(r, Rect(-1, -5, 2, 10));
    r.SetPosition({7, 7});
    r.SetSize({1, 1});
    EXPECT_EQ(r, Rect(7, 7, 1, 1));
}

TEST(Rect, ContainsIncludesTheMinimumEdgesOnly) {
    Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Points on the maximum edges are outside, so two rectangles side by side do not both claim
    // their common border.
    for (Case c :
         {Case{{0, 0}, true}, Case{{9.99f, 4.99f}, true}, Case{{5, 2.5f}, true}, Case{{10, 2}, false},
          Case{{2, 5}, false}, Case{{5, -0.01f}, false}, Case{{-0.01f, 1}, false}}) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    }
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect r{0, 0, 10, 10};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Touching along an edge or at a corner does not count, as with the rectangle that starts at x
    // = 10.
    for (Case c : {Case{{5, 5, 10, 10}, true}, Case{{2, 2, 1, 1}, true}, Case{{-5, -5, 30, 30}, true},
                   Case{{10, 0, 5, 5}, false}, Case{{0, -5, 5, 5}, false}, Case{{11, 11, 2, 2}, false}}) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << " " << c.other.y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
}

TEST(Rect, NormalisedCoordinates) {
    Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.NormalizedToPoint({0.5f, 0.2f}), Vector2(60, 30));
    // Fractions are clamped to 0 to 1 first: 2 becomes 1 and -1 becomes 0, giving (10 + 100, 20).
    EXPECT_EQ(r.NormalizedToPoint({2, -1}), Vector2(110, 20));
    // (35 - 10) / 100 is 0.25 and (45 - 20) / 50 is 0.5.
    EXPECT_VEC2_NEAR(r.PointToNormalized({35, 45}), Vector2(0.25f, 0.5f), 1e-6f);
    EXPECT_EQ(r.PointToNormalized({0, 1000}), Vector2(0, 1));
}
