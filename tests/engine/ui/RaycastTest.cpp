/*
 * Builds small UI scenes from canvases, images and canvas groups, then checks what lies under a
 * point and what is drawn in which order. HitsAt lists names topmost first, while DrawOrder lists
 * them from back to front, so the same scene reads in opposite directions. Both prepare the UI
 * frame themselves, so a test can change the scene and ask again at once. Tests that call
 * world.Step() check what a whole frame leaves in the event system or the draw list. Each test,
 * and each pass through a case table, starts with its own TestWorld.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeImage;

namespace {

// Preparing first lets the raycast see whatever changed since the last call, such as a new
// sortingOrder. The names stay in the order RaycastAll returned them, and a point over nothing
// gives an empty list.
std::vector<std::string> HitsAt(EventSystem* es, Vector2 p) {
    UISystem::Get().PrepareFrame();
    std::vector<std::string> names;
    for (const RaycastResult& r : es->RaycastAll(p))
        names.push_back(r.gameObject->name());
    return names;
}

// Later names are painted over earlier ones. This prepares a new list, so a test that wants the
// list exactly as a frame left it has to read DrawList() directly.
std::vector<std::string> DrawOrder() {
    UISystem::Get().PrepareFrame();
    std::vector<std::string> names;
    for (const UIDrawItem& item : UISystem::Get().DrawList())
        names.push_back(item.graphic->gameObject()->name());
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Raycast, SortingOrderDecidesBetweenCanvasesAndHierarchyOrderWithinOne) {
    TestWorld world;
    EventSystem* es = uitest::MakeEventSystem();
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* back = MakeCanvas("Back", 0);  // made later, but sorted below
    Canvas* sameAsBack = MakeCanvas("Same As Back", 0);
    Image* panel = MakeImage("Panel", back->transform(), {0, 0}, {400, 400});
    MakeImage("Panel Child", panel->transform(), {10, 10}, {100, 100});
    MakeImage("Later Sibling", back->transform(), {50, 50}, {100, 100});
    MakeImage("Same Order, Later Root", sameAsBack->transform(), {0, 0}, {60, 60});
    MakeImage("Popup", front->transform(), {0, 0}, {30, 30});

    // The two canvases at order 0 come before Front at 5, and of those two the one created first
    // is painted first. Within Back a parent precedes its children, and a whole subtree precedes
    // the next sibling: Panel, Panel Child, then Later Sibling.
    EXPECT_EQ(DrawOrder(),
              (Names{"Panel", "Panel Child", "Later Sibling", "Same Order, Later Root", "Popup"}));
    // Later Sibling starts at (50, 50), so it is not under this point although it belongs to the
    // same canvas.
    EXPECT_EQ(HitsAt(es, {20, 20}), (Names{"Popup", "Same Order, Later Root", "Panel Child", "Panel"}));
    // Popup ends at 30 and drops out, Same Order, Later Root still reaches to 60, and Later
    // Sibling now comes in above Panel Child.
    EXPECT_EQ(HitsAt(es, {55, 55}),
              (Names{"Same Order, Later Root", "Later Sibling", "Panel Child", "Panel"}));
    EXPECT_EQ(HitsAt(es, {300, 300}), (Names{"Panel"}));
    EXPECT_EQ(HitsAt(es, {500, 500}), (Names{}));

    // Raising a canvas's order puts all of it on top.
    back->sortingOrder = 10;
    // Back at 10 now beats Front at 5, while the order inside each canvas stays as it was.
    EXPECT_EQ(HitsAt(es, {20, 20}), (Names{"Panel Child", "Panel", "Popup", "Same Order, Later Root"}));
    // A later sibling index draws on top within a canvas.
    panel->transform()->SetAsLastSibling();
    // Panel takes its child along, so both now lie above Later Sibling. The canvas still has order
    // 10 from the step before, which keeps Same Order, Later Root at the bottom.
    EXPECT_EQ(HitsAt(es, {55, 55}),
              (Names{"Panel Child", "Panel", "Later Sibling", "Same Order, Later Root"}));
}

TEST(Raycast, OnlyActiveEnabledRaycastTargetsOnEnabledCanvasesAreHit) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; what they alter
        // comes in as arguments.
        void (*change)(Image* top, Canvas* canvas);
        bool topHit;
    };
    const Case cases[] = {
        {"as made", [](Image*, Canvas*) {}, true},
        {"not a raycast target", [](Image* top, Canvas*) { top->raycastTarget = false; }, false},
        {"transparent still blocks", [](Image* top, Canvas*) { top->SetColor(Color::clear()); }, true},
        {"object inactive", [](Image* top, Canvas*) { top->gameObject()->SetActive(false); }, false},
        {"parent inactive",
         [](Image* top, Canvas*) { top->transform()->parent()->gameObject()->SetActive(false); }, false},
        {"graphic disabled", [](Image* top, Canvas*) { top->enabled = false; }, false},
        {"canvas disabled", [](Image*, Canvas* canvas) { canvas->enabled = false; }, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        EventSystem* es = uitest::MakeEventSystem();
        // Bottom sits on a separate canvas below and is expected in every case. A case where Top
        // is not hit must therefore let the pointer through to Bottom, not just return nothing.
        Canvas* under = MakeCanvas("Under", -1);
        MakeImage("Bottom", under->transform(), {0, 0}, {100, 100});
        Canvas* canvas = MakeCanvas("Canvas");
        // Holder gives Top a parent that is not the canvas, so the "parent inactive" case switches
        // off an ordinary object in between and leaves the canvas itself active.
        auto* holder = GameObject::Create("Holder", canvas->transform());
        uitest::Place(holder, {0, 0}, {100, 100});
        Image* top = MakeImage("Top", holder->transform(), {0, 0}, {100, 100});
        c.change(top, canvas);
        EXPECT_EQ(HitsAt(es, {50, 50}), c.topHit ? (Names{"Top", "Bottom"}) : (Names{"Bottom"})) << c.name;
    }
}

TEST(Raycast, CanvasGroupsLetThePointerThroughEverythingBelowThem) {
    struct Case {
        const char* name;
        // Button is hit when the enabled inner group blocks and, unless it ignores its parents,
        // the outer one blocks too. With the inner group disabled only the outer one decides.
        bool outerBlocks, innerBlocks, innerIgnoresParents, innerEnabled;
        Names hits;
    };
    // Panel carries the outer group itself, so it follows outerBlocks alone. That is why "inner
    // ignores the outer" gives Button and Backdrop without Panel: the inner group frees only what
    // is below it. Backdrop is under no group and is hit each time.
    const Case cases[] = {
        {"both block", true, true, false, true, {"Button", "Panel", "Backdrop"}},
        {"outer lets through", false, true, false, true, {"Backdrop"}},
        {"inner lets through", true, false, false, true, {"Panel", "Backdrop"}},
        {"inner ignores the outer", false, true, true, true, {"Button", "Backdrop"}},
        {"a disabled group counts for nothing", true, false, false, false, {"Button", "Panel", "Backdrop"}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        EventSystem* es = uitest::MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        MakeImage("Backdrop", canvas->transform(), {0, 0}, {200, 200});
        Image* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {200, 200});
        auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
        outer->blocksRaycasts = c.outerBlocks;
        // Middle has a group but no graphic, so it never appears in the hits and only passes its
        // settings on to Button.
        auto* middle = GameObject::Create("Middle", panel->transform());
        uitest::Place(middle, {0, 0}, {200, 200});
        auto* inner = middle->AddComponent<CanvasGroup>();
        inner->blocksRaycasts = c.innerBlocks;
        inner->ignoreParentGroups = c.innerIgnoresParents;
        inner->enabled = c.innerEnabled;
        MakeImage("Button", middle->transform(), {50, 50}, {100, 100});
        // The point lies inside all three images, Button covering 50 to 150 on both axes, so
        // differences between cases come from the groups alone.
        EXPECT_EQ(HitsAt(es, {100, 100}), c.hits) << c.name;
    }
}

TEST(Raycast, ANestedCanvasThatOverridesSortingIsHitByItsOwnOrder) {
    TestWorld world;
    EventSystem* es = uitest::MakeEventSystem();
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    MakeImage("High Image", high->transform(), {0, 0}, {100, 100});
    // The nested canvas is created before Low Image and is thus the earlier sibling. Without its
    // own sorting, Tooltip has to land below Low Image.
    auto* nestedGo = GameObject::Create("Tooltip Canvas", low->transform());
    uitest::Place(nestedGo, {0, 0}, {100, 100});
    auto* nested = nestedGo->AddComponent<Canvas>();
    nested->sortingOrder = 10;
    MakeImage("Tooltip", nestedGo->transform(), {0, 0}, {100, 100});
    MakeImage("Low Image", low->transform(), {0, 0}, {100, 100});

    // The sortingOrder of 10 has no effect until overrideSorting is set: Tooltip is still sorted
    // as part of Low, under High at 5.
    EXPECT_EQ(HitsAt(es, {50, 50}), (Names{"High Image", "Low Image", "Tooltip"}));
    nested->overrideSorting = true;
    EXPECT_EQ(HitsAt(es, {50, 50}), (Names{"Tooltip", "High Image", "Low Image"}));
}

TEST(Raycast, TheDrawListCarriesTheCanvasGroupsAlpha) {
    TestWorld world;
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {100, 100});
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* icon = MakeImage("Icon", panel->transform(), {0, 0}, {10, 10});
    icon->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    UISystem::Get().PrepareFrame();
    const auto& list = UISystem::Get().DrawList();
    // Stops the test here if the size is wrong, since the next lines index into the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].alpha, 0.5f);
    // Alphas of nested groups multiply: Icon gets 0.5 * 0.5 = 0.25, while Panel, first in the list
    // as the parent, has only its own 0.5.
    EXPECT_FLOAT_EQ(list[1].alpha, 0.25f);
}

TEST(EventSystem, ThePointerIsOverTheUIOnlyAboveARaycastTarget) {
    TestWorld world;
    EventSystem* es = uitest::MakeEventSystem();
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Button", canvas->transform(), {100, 100}, {100, 50});
    Image* label = MakeImage("Decoration", canvas->transform(), {400, 100}, {100, 50});
    label->raycastTarget = false;

    uitest::MouseTo({150, 120});
    // The event system answers from the last frame, so new input has to be followed by a step
    // before it is queried.
    world.Step();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_TRUE(es->IsPointerOverGameObject(PointerEventData::kMousePointerId));
    // The point is inside Decoration, which spans 400 to 500 across, but that image is not a
    // raycast target.
    uitest::MouseTo({450, 120});
    world.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject());

    // With a finger down the mouse does not count; the finger does.
    Input::FeedTouch(4, TouchPhase::Began, {150, 120});
    world.Step();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_TRUE(es->IsPointerOverGameObject(4));
    EXPECT_FALSE(es->IsPointerOverGameObject(PointerEventData::kMousePointerId));
    // Same finger id, so this moves the touch already down. It is now over nothing, and the query
    // without an id follows it.
    Input::FeedTouch(4, TouchPhase::Moved, {700, 700});
    world.Step();
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

// The draw list is collected afresh each frame: whatever changes between two frames (a graphic or
// an object switched, a nested canvas switched off or sorting on its own, a group added to the
// object under its graphic or faded, a graphic moved to another parent) shows in the next one.
TEST(Raycast, TheNextFramesDrawListFollowsEveryChangeMadeBetweenFrames) {
    struct Scene {
        Canvas* root;
        Image* panel;  // holds "Item" and the nested canvas
        Image* item;
        Canvas* nested;
        Image* inner;  // below the nested canvas
        Image* other;  // a later sibling of the panel
    };
    struct Case {
        const char* name;
        void (*change)(Scene& s);
        Names drawn;
        std::vector<float> alphas;
    };
    // A disabled nested canvas drops Inner instead of handing it to Root, whereas order 4 of its
    // own moves Inner behind Other in the list, above Root's 0. A group's alpha reaches through
    // the nested canvas to Inner, and graphics faded to 0 stay in the list with alpha 0.
    const Case cases[] = {
        {"as made", [](Scene&) {}, {"Panel", "Item", "Inner", "Other"}, {1, 1, 1, 1}},
        {"graphic disabled",
         [](Scene& s) { s.item->enabled = false; },
         {"Panel", "Inner", "Other"},
         {1, 1, 1}},
        {"object inactive", [](Scene& s) { s.panel->gameObject()->SetActive(false); }, {"Other"}, {1}},
        {"nested canvas disabled",
         [](Scene& s) { s.nested->enabled = false; },
         {"Panel", "Item", "Other"},
         {1, 1, 1}},
        {"nested canvas sorts on its own",
         [](Scene& s) {
             s.nested->overrideSorting = true;
             s.nested->sortingOrder = 4;
         },
         {"Panel", "Item", "Other", "Inner"},
         {1, 1, 1, 1}},
        {"group on the graphic's object",
         [](Scene& s) { s.panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); },
         {"Panel", "Item", "Inner", "Other"},
         {0.5f, 0.5f, 0.5f, 1}},
        {"group faded to 0",
         [](Scene& s) { s.panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f); },
         {"Panel", "Item", "Inner", "Other"},
         {0, 0, 0, 1}},
        {"re-parented",
         [](Scene& s) { s.item->transform()->SetParent(s.other->transform(), false); },
         {"Panel", "Inner", "Other", "Item"},
         {1, 1, 1, 1}},
        {"re-sorted",
         [](Scene& s) { s.other->transform()->SetAsFirstSibling(); },
         {"Other", "Panel", "Item", "Inner"},
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Scene s;
        s.root = MakeCanvas("Root", 0);
        s.panel = MakeImage("Panel", s.root->transform(), {0, 0}, {400, 400});
        s.item = MakeImage("Item", s.panel->transform(), {10, 10}, {100, 100});
        s.nested = GameObject::Create("Nested", s.panel->transform())->AddComponent<Canvas>();
        s.inner = MakeImage("Inner", s.nested->transform(), {20, 20}, {50, 50});
        s.other = MakeImage("Other", s.root->transform(), {200, 200}, {50, 50});
        // The first frame builds a list from the unchanged scene, so the change below has an
        // earlier result to replace.
        world.Step();
        ASSERT_EQ(DrawOrder(), (Names{"Panel", "Item", "Inner", "Other"}));
        c.change(s);
        world.Step();
        // The list as that frame left it, not prepared again here.
        Names drawn;
        std::vector<float> alphas;
        for (const UIDrawItem& item : UISystem::Get().DrawList()) {
            drawn.push_back(item.graphic->gameObject()->name());
            alphas.push_back(item.alpha);
        }
        EXPECT_EQ(drawn, c.drawn);
        // Comparing floats exactly works here because 0, 0.5 and 1 are exact in binary.
        EXPECT_EQ(alphas, c.alphas);
    }
}
