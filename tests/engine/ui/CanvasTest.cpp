/*
 * Checks how canvases size themselves to the screen: the scale factor for each mode, the root
 * rectangle that follows from it, and what nested canvases take from their root. Tests set the
 * screen size and the canvas fields, then compare rectangles in canvas units with world corners in
 * pixels; the scale factor links the two. The screen is reached through static calls, so a test
 * also checks that a new TestWorld starts from the default size again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(Canvas, TheScaleFactorMapsTheReferenceResolutionOntoTheScreen) {
    struct Case {
        const char* name;
        int width, height;
        Canvas::ScaleMode mode;
        Vector2 reference;
        float match;
        float constant;
        float expected;
    };
    // In the first case 1280 / 800 would give 1.6, so an expected 1.5 shows that the reference
    // resolution is ignored in constant mode. The half and half case gives about 0.795, the root
    // of 0.667 times 0.948, where a plain average would give about 0.807.
    const Case cases[] = {
        {"constant pixel size", 1280, 720, Canvas::ScaleMode::ConstantPixelSize, {800, 600}, 0, 1.5f, 1.5f},
        {"match width",
         1280,
         720,
         Canvas::ScaleMode::ScaleWithScreenSize,
         {1920, 1080},
         0,
         1,
         1280.0f / 1920.0f},
        {"match height",
         1280,
         1024,
         Canvas::ScaleMode::ScaleWithScreenSize,
         {1920, 1080},
         1,
         1,
         1024.0f / 1080.0f},
        // Halfway in log space: the geometric mean of the two ratios.
        {"half and half",
         1280,
         1024,
         Canvas::ScaleMode::ScaleWithScreenSize,
         {1920, 1080},
         0.5f,
         1,
         std::sqrt((1280.0f / 1920.0f) * (1024.0f / 1080.0f))},
        {"a phone held upright",
         720,
         1280,
         Canvas::ScaleMode::ScaleWithScreenSize,
         {1080, 1920},
         0,
         1,
         720.0f / 1080.0f},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no canvas or screen size carries over from the one before.
        TestWorld world;
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        canvas->uiScaleMode = c.mode;
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleFactorValue = c.constant;
        world.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.name;

        // The root covers the screen: its rectangle is the screen in canvas units, its world
        // corners are the screen's pixels.
        RectTransform* rt = canvas->rectTransform();
        // For match width, 1280 / 0.6667 gives 1920 units, the reference width. The tolerance is
        // wider than for the factor because these values run to hundreds or thousands.
        EXPECT_NEAR(rt->rect().width, c.width / c.expected, 1e-2f) << c.name;
        EXPECT_NEAR(rt->rect().height, c.height / c.expected, 1e-2f) << c.name;
        auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2f) << c.name;
        EXPECT_NEAR(corners[0].y, 0, 1e-2f) << c.name;
        // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
        // rectangle.
        EXPECT_NEAR(corners[2].x, c.width, 1e-2f) << c.name;
        EXPECT_NEAR(corners[2].y, c.height, 1e-2f) << c.name;
    }
}

TEST(Canvas, AResizedScreenResizesCanvasesAndWhatIsAnchoredToThemAtOnce) {
    TestWorld world;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    auto* bar = GameObject::Create("Top Bar", canvas->transform())->AddComponent<RectTransform>();
    // Both anchors lie on the top edge, from left to right. With the pivot at the top and a size
    // delta of (0, 100), the bar is as wide as the canvas and hangs 100 units down from its top.
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 100});
    world.Step();
    // At scale 1 the bar's lower edge is at 720 - 100 = 620.
    EXPECT_EQ(bar->GetWorldCorners()[0], Vector3(0, 620, 0));

    Screen::SetSize(2560, 1440);  // twice as large: the scale doubles, the canvas stays 1280x720 units
    // No Step since the resize: the new scale must be visible right away. The bar's 100 units now
    // take 200 pixels, so its lower edge is at 1440 - 200 = 1240.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1280, 720));
    EXPECT_EQ(bar->GetWorldCorners()[0], Vector3(0, 1240, 0));
    EXPECT_EQ(bar->GetWorldCorners()[2], Vector3(2560, 1440, 0));
}

TEST(Screen, EachEngineStartsWithTheHeadlessScreen) {
    {
        TestWorld world;
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
        Screen::SetSize(800, 600);
        EXPECT_EQ(Screen::width(), 800);
        // A zero size is refused as a whole: it logs an error and the earlier 800 stays in force.
        Screen::SetSize(0, 600);
        EXPECT_EQ(world.Log().Errors(),
                  std::vector<std::string>{"A screen must be at least one pixel wide and high, not 0x600."});
        EXPECT_EQ(Screen::width(), 800);
    }
    // The first world has ended with its block, so the 800x600 set there must not show up here.
    TestWorld next;
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

TEST(Canvas, NestedCanvasesShareTheRootsScaleAndSortingUnlessTheyOverrideIt) {
    TestWorld world;
    Canvas* root = uitest::MakeCanvas("Root", 3);
    root->scaleFactorValue = 2.0f;
    auto* nestedGo = GameObject::Create("Nested", root->transform());
    auto* nested = nestedGo->AddComponent<Canvas>();
    // Has no effect until overrideSorting is set; until then the root's order of 3 is used.
    nested->sortingOrder = 9;
    world.Step();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
    EXPECT_EQ(nested->renderOrder(), 3);
    nested->overrideSorting = true;
    // Read without a Step in between, so the override counts at once.
    EXPECT_EQ(nested->renderOrder(), 9);
    // A nested canvas is not driven to the screen: it keeps its own rectangle.
    EXPECT_EQ(nested->rectTransform()->sizeDelta(), Vector2(100, 100));
}
