/*
 * Checks how RectTransform turns anchors, pivot, anchored position and size delta into a
 * rectangle, and how RectTransformUtility maps screen points into one. The expected numbers follow
 * one rule: the size is the parent's size times the anchor span plus sizeDelta, and the pivot sits
 * at the anchor reference point plus anchoredPosition. Other tests change a parent, swap it or
 * copy an object under a new one, then check that the result is measured in the current parent.
 * MakeParent supplies the usual 400x200 parent, and ExpectNear compares positions with a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The tolerance of 0.001 units absorbs float rounding from anchors and rotations; the text tells
// which case or corner failed.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400x200 parent whose rectangle runs from (0, 0) to (400, 200) in world space.
RectTransform* MakeParent() {
    auto* go = GameObject::Create("Parent");
    auto* rt = go->AddComponent<RectTransform>();
    // With the pivot in the lower-left corner and the object at the origin, positions local to
    // this parent equal world positions, so the tests can use the same numbers for both.
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({400, 200});
    return rt;
}

}  // namespace

TEST(RectTransform, AnchorsPivotAndSizeDeltaPlaceTheRectangleInItsParent) {
    struct Case {
        const char* name;
        // When the anchors span a range, the reference point lies at the pivot's fraction of that
        // range. In the last case it is x = 400 * 1 = 400, so the pivot lands at 390 after the
        // -10.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // Measured from the pivot, so x and y are minus the pivot's share of the size: stretched,
        // 380 * 0.5 gives -190.
        Rect rect;                      // local
        Vector3 localPosition;          // in the parent
        Vector3 lowerLeft, upperRight;  // world
    };
    // In the centred case the anchors meet at (200, 100), adding (10, -20) puts the pivot at (210,
    // 80), and the 100x50 size reaches half its extent each way: 160 to 260 across and 55 to 105
    // up. In the stretched case the size is 400 - 20 by 200 - 10, which leaves margins of 10 and
    // 5.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {-50, -25, 100, 50},
         {210, 80, 0},
         {160, 55, 0},
         {260, 105, 0}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-190, -95, 380, 190},
         {200, 100, 0},
         {10, 5, 0},
         {390, 195, 0}},
        {"upper-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {15, -5},
         {50, 30},
         {0, -30, 50, 30},
         {15, 195, 0},
         {15, 165, 0},
         {65, 195, 0}},
        {"stretched across, pivot lower-right",
         {0, 0.5f},
         {1, 0.5f},
         {1, 0},
         {-10, 0},
         {-40, 60},
         {-360, 0, 360, 60},
         {390, 100, 0},
         {30, 100, 0},
         {390, 160, 0}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        RectTransform* parent = MakeParent();
        auto* rt = GameObject::Create("Child", parent)->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt->rect(), c.rect) << c.name;
        ExpectNear(rt->localPosition(), c.localPosition, c.name);
        // Corners run clockwise from the lower left: lower left, upper left, upper right, lower
        // right.
        auto corners = rt->GetWorldCorners();
        ExpectNear(corners[0], c.lowerLeft, c.name);
        ExpectNear(corners[2], c.upperRight, c.name);
        ExpectNear(corners[1], Vector3(c.lowerLeft.x, c.upperRight.y, 0), c.name);
        ExpectNear(corners[3], Vector3(c.upperRight.x, c.lowerLeft.y, 0), c.name);
    }
}

TEST(RectTransform, OffsetsAreTheCornersRelativeToTheirAnchors) {
    TestWorld world;
    RectTransform* parent = MakeParent();
    auto* rt = GameObject::Create("Child", parent)->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.25f, 0.5f});
    rt->SetAnchoredPosition({10, 5});
    rt->SetSizeDelta({-20, -10});
    // anchoredPosition - sizeDelta * pivot, and + sizeDelta * (1 - pivot).
    ExpectNear(rt->offsetMin(), {15, 10}, "offsetMin");
    // And (10, 5) + (-20, -10) * (0.75, 0.5) = (-5, 0).
    ExpectNear(rt->offsetMax(), {-5, 0}, "offsetMax");

    rt->SetOffsetMin({5, 5});
    // Each offset setter moves its own corner and must leave the opposite one in place, although
    // the size and the pivot's position change with it.
    rt->SetOffsetMax({-15, -25});
    auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {5, 5, 0}, "lower-left after offsets");
    // The upper-right anchor is at (400, 200), so the offset of (-15, -25) gives (385, 175).
    ExpectNear(corners[2], {385, 175, 0}, "upper-right after offsets");
    ExpectNear(rt->offsetMin(), {5, 5}, "offsetMin kept");
    ExpectNear(rt->offsetMax(), {-15, -25}, "offsetMax kept");
}

TEST(RectTransform, ChildrenFollowWhenTheParentIsResized) {
    TestWorld world;
    RectTransform* parent = MakeParent();
    auto* stretched = GameObject::Create("Stretched", parent)->AddComponent<RectTransform>();
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({-10, -10});
    auto* corner = GameObject::Create("Corner", stretched->transform())->AddComponent<RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({20, 20});

    // Only the top of the chain is changed; stretched and corner are not touched again and must
    // follow through their anchors.
    parent->SetSizeDelta({600, 300});
    auto s = stretched->GetWorldCorners();
    ExpectNear(s[0], {5, 5, 0}, "stretched lower-left");
    // A size delta of -10 around a centred pivot leaves 5 on each side, so 600x300 gives 5 to 595
    // and 5 to 295.
    ExpectNear(s[2], {595, 295, 0}, "stretched upper-right");
    auto c = corner->GetWorldCorners();
    ExpectNear(c[2], {595, 295, 0}, "the grandchild stays in the upper-right corner");
    ExpectNear(c[0], {575, 275, 0}, "and keeps its size");
}

// Rectangles are kept from one read to the next: each change below comes after every rectangle
// has been read, and the grandchild's must follow it however far up the change was made.
TEST(RectTransform, AKeptRectangleFollowsEveryChangeAboveIt) {
    TestWorld world;
    RectTransform* parent = MakeParent();  // 400x200
    auto* plainGo = GameObject::Create("Plain");
    auto* stretched = GameObject::Create("Stretched", parent)->AddComponent<RectTransform>();
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({-10, -10});
    auto* inner = GameObject::Create("Inner", stretched->transform())->AddComponent<RectTransform>();
    // Inner takes the full width of stretched and half its height, so one size shows changes along
    // both axes: 390x190 above gives 390x95.
    inner->SetAnchors({0, 0}, {1, 0.5f});
    inner->SetSizeDelta({0, 0});

    struct Step {
        const char* change;
        // A std::function is needed because these lambdas capture the objects of this test by
        // reference.
        std::function<void()> apply;
        Vector2 innerSize;
    };
    // The steps build on each other in one world, so their order matters. Halving the anchors
    // gives 500 * 0.5 - 10 = 240. Setting offsetMax to 10 with offsetMin still 5 makes the size
    // delta 5, hence 255 wide and (300 + 5) / 2 = 152.5 high. Under a plain parent the size is the
    // delta alone, 5x5, so inner is 5 + 4 = 9 by 2.5. Once that parent is a 100x100 rectangle, it
    // is 50 + 5 + 4 = 59 by 52.5.
    const Step steps[] = {
        {"nothing", [] {}, {390, 95}},
        {"the parent resized",
         [&] {
             parent->SetSizeDelta({600, 300});
         },
         {590, 145}},
        {"the parent resized along one axis",
         [&] { parent->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500); },
         {490, 145}},
        {"the child's anchors",
         [&] {
             stretched->SetAnchors({0, 0}, {0.5f, 1});
         },
         {240, 145}},
        {"the child's offsets",
         [&] {
             stretched->SetOffsetMax({10, 10});
         },
         {255, 152.5f}},
        {"the inner one's own size",
         [&] {
             inner->SetSizeDelta({4, 0});
         },
         {259, 152.5f}},
        {"the child under a plain parent",
         [&] { stretched->SetParent(plainGo->transform(), false); },
         {9, 2.5f}},
        {"the plain parent made a rectangle", [&] { plainGo->AddComponent<RectTransform>(); }, {59, 52.5f}},
        {"the child back in the first parent", [&] { stretched->SetParent(parent, false); }, {259, 152.5f}},
    };
    for (const Step& step : steps) {
        step.apply();
        // Inner is read before the other two, so it has to notice a change above it without an
        // ancestor having been read first. Reading them afterwards gives each a kept value that
        // the next step must replace.
        EXPECT_EQ(inner->rect().size(), step.innerSize) << step.change;
        (void)parent->rect();
        (void)stretched->rect();
    }

    // A copy under another parent measures itself in that parent before it is even switched on.
    stretched->gameObject()->SetActive(false);
    // The copy takes over the anchors and size delta but is measured in Plain, now 100x100, so it
    // repeats the 59x52.5 of the earlier step and not the 259x152.5 of the original.
    auto* copy = Instantiate(stretched, RectTransform::Of(plainGo->transform()));
    ASSERT_NE(copy, nullptr);
    auto* innerCopy = RectTransform::Of(copy->GetChild(0));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_EQ(innerCopy->rect().size(), Vector2(59, 52.5f));
}

TEST(RectTransform, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    TestWorld world;
    RectTransform* a = MakeParent();
    auto* bGo = GameObject::Create("B");
    auto* b = bGo->AddComponent<RectTransform>();
    b->SetPivot({0, 0});
    b->SetSizeDelta({100, 100});
    // B has no parent, so its anchored position is simply its place in the world, and its centre
    // is at (1050, 550).
    b->SetAnchoredPosition({1000, 500});

    auto* child = GameObject::Create("Child", a)->AddComponent<RectTransform>();
    child->SetAnchoredPosition({10, 0});  // centred anchors: (210, 100) in A
    ExpectNear(child->position(), {210, 100, 0}, "in A");

    // Passing false keeps the anchored values and lets the world position change; passing true,
    // further down, does the opposite.
    child->SetParent(b, false);
    ExpectNear(child->anchoredPosition(), {10, 0}, "local reparent keeps the anchored position");
    ExpectNear(child->position(), {1060, 550, 0}, "and sits at B's centre plus it");

    child->SetParent(a, true);
    ExpectNear(child->position(), {1060, 550, 0}, "world reparent keeps the world position");
    // A's centre is at (200, 100), so 1060 - 200 = 860 and 550 - 100 = 450.
    ExpectNear(child->anchoredPosition(), {860, 450}, "measured from A's centre");

    // A local position counts from A's pivot in the lower-left corner, while the anchored position
    // counts from A's centre, which makes (0, 0) into (-200, -100). The z value plays no part in
    // it.
    child->SetLocalPosition({0, 0, 3});
    ExpectNear(child->anchoredPosition(), {-200, -100}, "moving the Transform moves the anchored position");
}

TEST(RectTransform, ReplacingTheTransformKeepsTheHierarchyAndTellsRectParentsApart) {
    TestWorld world;
    auto* go = GameObject::Create("Panel");
    auto* plainChild = GameObject::Create("Plain", go->transform());
    go->transform()->SetLocalPosition({30, 40, 7});
    // Of() gives null for a plain Transform, which is how a child can tell whether its parent has
    // a rectangle to be measured in.
    EXPECT_EQ(RectTransform::Of(plainChild->transform()->parent()), nullptr);

    // Adding the component replaces the object's Transform, so the checks fetch go->transform()
    // anew; the children and their parent links have to carry over to the new one.
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(go->GetComponent<Transform>(), rt);
    ASSERT_EQ(rt->childCount(), 1);
    EXPECT_EQ(rt->GetChild(0), plainChild->transform());
    EXPECT_EQ(plainChild->transform()->parent(), rt);
    EXPECT_EQ(RectTransform::Of(plainChild->transform()->parent()), rt);
    ExpectNear(rt->anchoredPosition(), {30, 40}, "the old position becomes the anchored position");
    // The anchored position has only x and y, so the depth must survive separately.
    EXPECT_EQ(rt->localPosition().z, 7.0f);
    EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));
}

TEST(RectTransformUtility, ScreenPointsBecomeLocalPointsThroughPositionScaleAndRotation) {
    struct Case {
        const char* name;
        Vector2 pivot;
        Vector2 position;  // world position of the pivot
        float scale;
        float rollDegrees;
        Vector2 screen;
        Vector2 local;
        bool inside;
    };
    // The local point is the offset from the pivot, rotated back and divided by the scale. Scaled
    // twice, (50, 20) becomes (25, 10). Rolled 90 degrees, an offset of (30, 0) becomes (0, -30),
    // beyond the half height of 25. The lower edges count as inside and the upper ones do not, so
    // two touching rectangles never both claim a point on their shared edge.
    const Case cases[] = {
        {"plain", {0, 0}, {100, 100}, 1, 0, {130, 120}, {30, 20}, true},
        {"scaled twice", {0, 0}, {100, 100}, 2, 0, {150, 120}, {25, 10}, true},
        {"centred pivot", {0.5f, 0.5f}, {300, 200}, 1, 0, {260, 190}, {-40, -10}, true},
        {"lower edge belongs to it", {0, 0}, {100, 100}, 1, 0, {100, 100}, {0, 0}, true},
        {"upper edge does not", {0, 0}, {100, 100}, 1, 0, {200, 150}, {100, 50}, false},
        {"outside", {0, 0}, {100, 100}, 1, 0, {90, 120}, {-10, 20}, false},
        // Rolled a quarter turn, local +x points up the screen.
        {"rolled", {0.5f, 0.5f}, {300, 200}, 1, 90, {300, 240}, {40, 0}, true},
        {"rolled, outside its short side", {0.5f, 0.5f}, {300, 200}, 1, 90, {330, 200}, {0, -30}, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        auto* rt = GameObject::Create("Rect")->AddComponent<RectTransform>();
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta({100, 50});
        rt->SetLocalScale({c.scale, c.scale, 1});
        rt->SetLocalRotation(Quaternion::Euler(0, 0, c.rollDegrees));
        // The position is set last, so the pivot ends up exactly here whatever the earlier setters
        // did.
        rt->SetPosition(Vector3(c.position, 0));
        Vector2 local;
        // This succeeds for points outside the rectangle too, since it only needs to meet the
        // rectangle's plane; being inside is a separate question.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, local)) << c.name;
        ExpectNear(local, c.local, c.name);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen), c.inside) << c.name;
    }
}

TEST(RectTransformUtility, ARectangleSeenEdgeOnHasNoLocalPoint) {
    TestWorld world;
    auto* rt = GameObject::Create("Rect")->AddComponent<RectTransform>();
    // Turned by 90 degrees about y, the plane runs along the viewing direction, so the screen
    // point has no single place on it. The point (0, 0) is where the pivot sits, so the failure
    // comes from the angle and not from missing the rectangle.
    rt->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    Vector2 local{1, 1};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {0, 0}, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {0, 0}));
}

TEST(RectTransform, ACopyUnderAnotherParentIsPlacedInThatParent) {
    TestWorld world;
    RectTransform* small = MakeParent();
    auto* bigGo = GameObject::Create("Big");
    auto* big = bigGo->AddComponent<RectTransform>();
    big->SetPivot({0, 0});
    big->SetSizeDelta({1000, 600});

    auto* cardGo = GameObject::Create("Card", small);
    auto* card = cardGo->AddComponent<RectTransform>();
    card->SetAnchors({1, 1}, {1, 1});
    card->SetPivot({1, 1});
    card->SetSizeDelta({40, 20});
    card->SetAnchoredPosition({-5, -5});

    // The second pass switches the original off before copying, so its copy starts out inactive
    // and must still be placed correctly.
    for (bool active : {true, false}) {
        cardGo->SetActive(active);
        auto* copy = Instantiate(card, big);
        ASSERT_NE(copy, nullptr);
        // With the scale set to one, the corner below depends on anchoring alone.
        copy->SetLocalScale(Vector3::one());
        EXPECT_EQ(copy->anchoredPosition(), Vector2(-5, -5));
        EXPECT_EQ(copy->sizeDelta(), Vector2(40, 20));
        // Big's corner at (1000, 600) plus (-5, -5) gives (995, 595). Had the copy held on to its
        // place in the small parent, this would be (395, 195).
        ExpectNear(copy->GetWorldCorners()[2], {995, 595, 0},
                   active ? "an active copy sits in its new parent's corner" : "so does an inactive copy");
    }
}
