#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Row {
    RectTransform* holder;
    std::vector<RectTransform*> children;
};

// A 300x100 holder with its lower-left corner at (100, 100), and children of `childSize`; the
// middle one of three is inactive.
template <class Group>
Row MakeRow(Group*& group, Vector2 childSize, int count = 3) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* go = GameObject::Create("Holder", canvas->transform());
    group = go->AddComponent<Group>();
    Row row{uitest::Place(go, {100, 100}, {300, 100}), {}};
    for (int i = 0; i < count; ++i) {
        Image* image = uitest::MakeImage("Child " + std::to_string(i), go->transform(), {0, 0}, childSize);
        row.children.push_back(image->rectTransform());
    }
    if (count == 3) row.children[1]->gameObject()->SetActive(false);
    return row;
}

// Lower-left and upper-right corners in world space (screen pixels).
std::pair<Vector2, Vector2> Box(RectTransform* rt) {
    auto c = rt->GetWorldCorners();
    return {Vector2(c[0].x, c[0].y), Vector2(c[2].x, c[2].y)};
}

void ExpectBox(RectTransform* rt, Vector2 min, Vector2 max, const std::string& what) {
    auto [lo, hi] = Box(rt);
    EXPECT_NEAR(lo.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(lo.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(hi.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(hi.y, max.y, 1e-3f) << what;
}

}  // namespace

TEST(LayoutGroup, AHorizontalRowPlacesActiveChildrenInOrderByItsAlignment) {
    struct Case {
        TextAnchor alignment;
        Vector2 firstMin, thirdMin;  // the children are 50x40
    };
    // Padding 5 on the left and the top, spacing 10; the inactive middle child takes no room, so
    // the row is 50 + 10 + 50 = 110 wide and 185 is left over in a 300 - 5 wide room.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {105, 155}, {165, 155}},
        {TextAnchor::MiddleCenter, {197.5f, 127.5f}, {257.5f, 127.5f}},
        {TextAnchor::LowerRight, {290, 100}, {350, 100}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        HorizontalLayoutGroup* group = nullptr;
        Row row = MakeRow(group, {50, 40});
        group->padding = RectOffset{5, 0, 5, 0};
        group->spacing = 10;
        group->childAlignment = c.alignment;
        world.Step();
        const std::string name = "alignment " + std::to_string(static_cast<int>(c.alignment));
        ExpectBox(row.children[0], c.firstMin, c.firstMin + Vector2(50, 40), name);
        ExpectBox(row.children[2], c.thirdMin, c.thirdMin + Vector2(50, 40), name);

        // Switching the middle child on makes room for it at once in the next layout.
        row.children[1]->gameObject()->SetActive(true);
        group->SetLayoutNow();
        auto [lo, hi] = Box(row.children[2]);
        EXPECT_NEAR(lo.x - Box(row.children[0]).first.x, 120, 1e-3f) << name;
    }
}

TEST(LayoutGroup, AVerticalColumnSharesSpareRoomBetweenSlotsWhenForcedToExpand) {
    struct Case {
        TextAnchor alignment;
        bool expand;
        Vector2 firstMin, thirdMin;  // the children are 50x20
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, false, {100, 180}, {100, 160}},
        // 60 spare: each of the two slots grows by 30, the children stay at the top of theirs.
        {TextAnchor::UpperLeft, true, {100, 180}, {100, 130}},
        {TextAnchor::MiddleCenter, true, {225, 165}, {225, 115}},
        {TextAnchor::MiddleCenter, false, {225, 150}, {225, 130}},  // the 40-high block 30 below the top
    };
    for (const Case& c : cases) {
        TestWorld world;
        VerticalLayoutGroup* group = nullptr;
        Row row = MakeRow(group, {50, 20});
        group->childAlignment = c.alignment;
        group->childForceExpandHeight = c.expand;
        world.Step();
        const std::string name = (c.expand ? "expanding, alignment " : "alignment ") +
                                 std::to_string(static_cast<int>(c.alignment));
        EXPECT_TRUE(group->isVertical());
        ExpectBox(row.children[0], c.firstMin, c.firstMin + Vector2(50, 20), name);
        ExpectBox(row.children[2], c.thirdMin, c.thirdMin + Vector2(50, 20), name);
    }
}

TEST(LayoutGroup, ControllingTheSizeGivesEachChildItsShareOfTheRow) {
    TestWorld world;
    HorizontalLayoutGroup* group = nullptr;
    Row row = MakeRow(group, {50, 40});
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = true;
    group->padding = RectOffset{0, 0, 10, 10};
    world.Step();
    ExpectBox(row.children[0], {100, 110}, {250, 190}, "first half");
    ExpectBox(row.children[2], {250, 110}, {400, 190}, "second half");
}

TEST(LayoutGroup, CardsCopiedUnderAHolderLineUpInSiblingOrder) {
    TestWorld world;
    HorizontalLayoutGroup* group = nullptr;
    Row row = MakeRow(group, {60, 80}, 1);
    group->spacing = 20;
    RectTransform* card = row.children[0];
    card->gameObject()->SetName("Hiders Target");
    world.Step();

    std::vector<RectTransform*> cards{card};
    while (cards.size() < 3) {
        RectTransform* copy = Instantiate(card, row.holder);
        copy->gameObject()->SetName("Hiders Target " + std::to_string(cards.size() + 1));
        copy->SetLocalScale(Vector3::one());
        cards.push_back(copy);
    }
    world.Step();
    ASSERT_EQ(row.holder->childCount(), 3);
    EXPECT_EQ(row.holder->GetChild(2)->gameObject()->name(), "Hiders Target 3");
    for (size_t i = 0; i < cards.size(); ++i) {
        float x = 100 + 80 * static_cast<float>(i);
        ExpectBox(cards[i], {x, 120}, {x + 60, 200}, cards[i]->gameObject()->name());
    }

    // A card being destroyed takes no room from the next layout on.
    Destroy(cards[1]->gameObject());
    world.Step();
    ExpectBox(cards[2], {180, 120}, {240, 200}, "the third card moves up");
    EXPECT_EQ(row.holder->childCount(), 2);
}
