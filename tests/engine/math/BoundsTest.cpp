/*
 * Checks the axis-aligned box with small hand-worked numbers, first its stored centre and extents
 * against the derived size, min and max, then growing, containment, overlap and closest point. The
 * first two tests change one box step by step, so each expectation there builds on the calls
 * before it. Faces count as part of the box throughout.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Bounds;
using engine::Vector3;

TEST(Bounds, CentreExtentsSizeMinAndMax) {
    // Extents are half the size, so the box reaches from (1, 2, 3) - (1, 2, 3) to (1, 2, 3) + (1,
    // 2, 3).
    Bounds b{{1, 2, 3}, {2, 4, 6}};  // centre and size
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));

    b.SetMinMax({-1, -1, -1}, {3, 1, 5});
    EXPECT_EQ(b.center, Vector3(1, 0, 2));
    EXPECT_EQ(b.extents, Vector3(2, 1, 3));
    // Setting the size keeps the centre (1, 0, 2), whereas SetMin and SetMax below keep the
    // opposite corner and move the centre.
    b.SetSize({2, 2, 2});
    EXPECT_EQ(b.min(), Vector3(0, -1, 1));
    b.SetMin({-2, -1, 1});
    EXPECT_EQ(b.max(), Vector3(2, 1, 3));
    b.SetMax({4, 1, 3});
    EXPECT_EQ(b.center, Vector3(1, 0, 2));
    // The amount is added to the full size and not to each side: (6, 2, 2) becomes (8, 4, 4).
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(8, 4, 4));
    b.Expand({0, 2, 0});
    EXPECT_EQ(b.size(), Vector3(8, 6, 4));
}

TEST(Bounds, EncapsulateGrowsToTakeInPointsAndBoxes) {
    Bounds b{{0, 0, 0}, {2, 2, 2}};
    b.Encapsulate(Vector3(5, -1, 0.5f));  // inside on y and z, outside on x
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(5, 1, 1));
    EXPECT_EQ(b.center, Vector3(2, 0, 0));
    EXPECT_EQ(b.extents, Vector3(3, 1, 1));

    // This box spans 9 to 11 on y and -4 to 4 on z, so those axes grow, while its x range already
    // lies inside.
    b.Encapsulate(Bounds{{0, 10, 0}, {1, 2, 8}});
    EXPECT_EQ(b.min(), Vector3(-1, -1, -4));
    EXPECT_EQ(b.max(), Vector3(5, 11, 4));

    // The usual way to bound a set of points: start empty at the first one.
    const Vector3 points[] = {{1, 2, 3}, {-4, 0, 1}, {2, -2, 7}};
    // Starting from a box at the origin would draw the origin in: z would then begin at 0 instead
    // of 1.
    Bounds set{points[0], Vector3::zero()};
    for (Vector3 p : points)
        set.Encapsulate(p);
    EXPECT_EQ(set.min(), Vector3(-4, -2, 1));
    EXPECT_EQ(set.max(), Vector3(2, 2, 7));
    for (Vector3 p : points)
        EXPECT_TRUE(set.Contains(p)) << p;
}

TEST(Bounds, ContainsIntersectsAndClosestPointCountTheFaces) {
    Bounds b{{0, 0, 0}, {2, 2, 2}};
    struct PointCase {
        Vector3 point;
        bool inside;
    };
    for (PointCase c :
         {PointCase{{0, 0, 0}, true}, PointCase{{1, 1, 1}, true}, PointCase{{-1, 0.5f, 0}, true},
          PointCase{{1.01f, 0, 0}, false}, PointCase{{0, 0, -1.5f}, false}}) {
        EXPECT_EQ(b.Contains(c.point), c.inside) << c.point;
    }
    struct BoxCase {
        Bounds other;
        bool intersects;
    };
    for (BoxCase c :
         {BoxCase{{{1.5f, 0, 0}, {1, 1, 1}}, true}, BoxCase{{{2, 0, 0}, {2, 2, 2}}, true},  // touching
          BoxCase{{{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, true}, BoxCase{{{3.1f, 0, 0}, {2, 2, 2}}, false},
          BoxCase{{{0, -5, 0}, {1, 1, 1}}, false}}) {
        EXPECT_EQ(b.Intersects(c.other), c.intersects) << c.other.center;
        // Overlap must not depend on which box is asked.
        EXPECT_EQ(c.other.Intersects(b), c.intersects);
    }
    // Each axis is clamped by itself: 3 to 1, 0.5 unchanged, -4 to -1.
    EXPECT_EQ(b.ClosestPoint({3, 0.5f, -4}), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(b.SqrDistance({3, 0, 0}), 4.0f);
    EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
}
