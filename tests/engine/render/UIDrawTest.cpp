/*
 * Builds small UI scenes, draws them offscreen and checks the pixels that come out: image fills,
 * stretched sprites, label layout, rich text markup, group fading and sorting order. A test first
 * makes a UIScene, then its canvases and widgets, and calls Frame, which steps the world and
 * returns the picture as a texture. At, InkOf and ExpectCoverage read that texture, whose row 0 is
 * the bottom one, so a widget placed at (20, 30) is looked for at pixel (20, 30). The scene has to
 * stay alive while text is measured as well as while it is drawn, because the font metrics change
 * with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/render/ui/UIRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// An offscreen frame with the UI drawn over it, the screen the frame's size. The frame is black
// where nothing is drawn (no camera).
struct UIScene {
    // Declared first so that it is destroyed last: the world, the render system and the UI
    // renderer are all gone before the offscreen target is.
    OffscreenGL gl{kWidth, kHeight};
    TestWorld world;
    std::unique_ptr<RenderSystem> system;
    std::unique_ptr<UIRenderer> ui;

    // Without a GL target both pointers stay null, so a test passes PLEXO_REQUIRE_GL before it
    // touches ui or asks for a frame.
    UIScene() {
        if (!gl.ok()) return;
        system = std::make_unique<RenderSystem>(world.Engine(), gl.backend());
        ui = std::make_unique<UIRenderer>(*system);
        // One UI unit has to equal one pixel here, because the tests compare widget rectangles
        // with pixel coordinates directly.
        Screen::SetSize(kWidth, kHeight);
    }
    // The UI renderer was built on the render system, so it goes first. Both resets do nothing
    // when the constructor stopped early.
    ~UIScene() {
        ui.reset();
        system.reset();
    }

    // Each call advances the world by one step before capturing, so a second call shows edits made
    // since the first one.
    std::shared_ptr<Texture2D> Frame() {
        world.Step();
        return ScreenCapture::CaptureScreenshotAsTexture();
    }
};

// Rows are stored one after another: in a frame 160 wide, (20, 30) is element 30 * 160 + 20 =
// 4820. The caller keeps x and y inside the texture.
Color32 At(const Texture2D& t, int x, int y) {
    return t.pixels()[size_t(y) * size_t(t.width()) + size_t(x)];
}

// Alpha is left out, so an untouched pixel counts as black whatever its alpha.
bool Black(Color32 c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// The pixels that are not black, as a box (empty when there are none), and how many there are.
struct Ink {
    int count = 0;
    // The box starts inside out, with minimums beyond the frame and maximums below it, so the
    // first inked pixel replaces all four. With a count of 0 these values mean nothing.
    int xMin = 1 << 20, yMin = 1 << 20, xMax = -1, yMax = -1;
    // The box's maximums are inclusive while r.x + r.width is one past the end, hence the strict
    // comparison: a rectangle at x 20, 120 wide, accepts columns 20 to 139. No ink at all counts
    // as inside, so callers check the count separately.
    bool InsideOf(const RectInt& r) const {
        return count == 0 || (xMin >= r.x && yMin >= r.y && xMax < r.x + r.width && yMax < r.y + r.height);
    }
};

// The result is in frame coordinates even when only a part is searched. That part must lie within
// the texture, since it is not clipped here.
Ink InkOf(const Texture2D& t, const RectInt& within = {0, 0, kWidth, kHeight}) {
    Ink ink;
    for (int y = within.y; y < within.y + within.height; ++y) {
        for (int x = within.x; x < within.x + within.width; ++x) {
            if (Black(At(t, x, y))) continue;
            ++ink.count;
            ink.xMin = std::min(ink.xMin, x);
            ink.yMin = std::min(ink.yMin, y);
            ink.xMax = std::max(ink.xMax, x);
            ink.yMax = std::max(ink.yMax, y);
        }
    }
    return ink;
}

// Every pixel is `inside` where `covered` says so and black elsewhere; the first mismatch is
// reported.
template <class Covered>
void ExpectCoverage(const Texture2D& t, Color32 inside, Covered covered, const std::string& what) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Color32 c = At(t, x, y);
            Color32 want = covered(x, y) ? inside : Color32(0, 0, 0, 255);
            // The comparison is exact and ignores alpha, so it suits only flat colours that
            // blending and encoding leave unchanged.
            if (c.r != want.r || c.g != want.g || c.b != want.b) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << int(c.r) << ","
                              << int(c.g) << "," << int(c.b) << ", not " << int(want.r) << "," << int(want.g)
                              << "," << int(want.b);
                // Stopping here gives one message per picture, where a misplaced image could
                // otherwise report thousands of the 19200 pixels.
                return;
            }
        }
    }
}

// Turns a linear intensity into the byte expected on screen. The three channels are equal, so red
// stands for all of them.
uint8_t Encoded(float linear) {
    return Color32(Color(linear, linear, linear, 1.0f).gamma()).r;
}

// Draws one red image per case and compares the whole frame, so both missing and stray pixels
// fail.
TEST(UIDraw, AnImageCoversExactlyItsRectangleOrItsFilledPart) {
    struct Case {
        const char* what;
        Image::Type type;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        // Given in frame coordinates, not relative to the image. Filling a quarter from the top
        // covers 60 * 0.25 = 15 rows, which start at 30 + 60 - 15 = 75.
        RectInt covered;  // inside the image at (20, 30), 40 x 60
    };
    // The origin number depends on the method: 0 and 1 are left and right for horizontal, bottom
    // and top for vertical, while radial counts 0 as bottom and 3 as left. In the full and empty
    // radial cases the origin makes no difference to the result.
    const Case cases[] = {
        {"simple", Image::Type::Simple, Image::FillMethod::Horizontal, 0, true, 1.0f, {20, 30, 40, 60}},
        {"horizontal from the left",
         Image::Type::Filled,
         Image::FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {20, 30, 10, 60}},
        {"horizontal from the right",
         Image::Type::Filled,
         Image::FillMethod::Horizontal,
         1,
         true,
         0.5f,
         {40, 30, 20, 60}},
        {"vertical from the bottom",
         Image::Type::Filled,
         Image::FillMethod::Vertical,
         0,
         true,
         0.5f,
         {20, 30, 40, 30}},
        {"vertical from the top",
         Image::Type::Filled,
         Image::FillMethod::Vertical,
         1,
         true,
         0.25f,
         {20, 75, 40, 15}},
        // A quarter turn from the bottom: clockwise sweeps the lower-left quarter, the other way
        // the lower-right one; half a turn from the left, clockwise, is the upper half.
        {"radial, a quarter clockwise from the bottom",
         Image::Type::Filled,
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         {20, 30, 20, 30}},
        {"radial, a quarter anticlockwise from the bottom",
         Image::Type::Filled,
         Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         {40, 30, 20, 30}},
        {"radial, half clockwise from the left",
         Image::Type::Filled,
         Image::FillMethod::Radial360,
         3,
         true,
         0.5f,
         {20, 60, 40, 30}},
        {"radial, full", Image::Type::Filled, Image::FillMethod::Radial360, 2, false, 1.0f, {20, 30, 40, 60}},
        {"radial, empty", Image::Type::Filled, Image::FillMethod::Radial360, 2, false, 0.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the previous case's image out of the picture.
        UIScene scene;
        PLEXO_REQUIRE_GL(scene.gl);
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        Image* image = uitest::MakeImage("Image", canvas->transform(), {20, 30}, {40, 60});
        // Full red is 255 both before and after encoding, which is what makes the exact comparison
        // possible.
        image->SetColor(Color::red());
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.fill);
        auto frame = scene.Frame();
        // For the empty case the width and height are 0, so the test below is false for all pixels
        // and the whole frame must be black.
        const RectInt r = c.covered;
        ExpectCoverage(
            *frame, Color32(255, 0, 0, 255),
            [r](int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; },
            c.what);
    }
}

TEST(UIDraw, ASpriteIsStretchedOverTheImageWithItsColoursAndTheImageTint) {
    UIScene scene;
    PLEXO_REQUIRE_GL(scene.gl);
    // Bottom row first: red, green / blue, white.
    auto sprite = Sprite::Create("Quads", 2, 2,
                                 {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                                  Color32(255, 255, 255, 255)});
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    // The 2 x 2 sprite covers x 40 to 119 and y 20 to 99, so each texel becomes a 40 x 40 block
    // and the blocks meet at x 80 and y 60.
    Image* image = uitest::MakeImage("Picture", canvas->transform(), {40, 20}, {80, 80});
    image->sprite = sprite;
    Image* tinted = uitest::MakeImage("Tinted", canvas->transform(), {130, 20}, {20, 20});
    // A white sprite leaves only the tint to see: white times (0, 1, 1) is cyan.
    tinted->sprite = Sprite::Solid("White", 4, 4, Color32(255, 255, 255, 255));
    tinted->SetColor(Color(0.0f, 1.0f, 1.0f, 1.0f));
    auto frame = scene.Frame();
    struct Probe {
        int x, y;
        Color32 want;
    };
    // Four probes sit about 5 pixels in from the picture's corners, far from where the texels
    // meet, so filtering between neighbours does not disturb them. The last is in the middle of
    // the tinted square.
    for (Probe p :
         {Probe{45, 25, {255, 0, 0, 255}}, Probe{115, 25, {0, 255, 0, 255}}, Probe{45, 95, {0, 0, 255, 255}},
          Probe{115, 95, {255, 255, 255, 255}}, Probe{140, 30, {0, 255, 255, 255}}}) {
        Color32 c = At(*frame, p.x, p.y);
        EXPECT_NEAR(c.r, p.want.r, 1) << p.x << "," << p.y;
        EXPECT_NEAR(c.g, p.want.g, 1) << p.x << "," << p.y;
        EXPECT_NEAR(c.b, p.want.b, 1) << p.x << "," << p.y;
    }
    // Columns 39 and 120 are the first ones outside the picture, so this catches an image that is
    // one pixel too wide or shifted.
    EXPECT_TRUE(Black(At(*frame, 39, 60)));
    EXPECT_TRUE(Black(At(*frame, 120, 60)));
}

TEST(UIDraw, LabelsPutInkInsideTheirRectangleAndNoneOutside) {
    struct Case {
        const char* what;
        bool rich;
        TextAnchor alignment;
    };
    const Case cases[] = {
        {"rich, centred", true, TextAnchor::MiddleCenter},
        {"rich, upper left", true, TextAnchor::UpperLeft},
        {"rich, lower right", true, TextAnchor::LowerRight},
        {"plain, centred", false, TextAnchor::MiddleCenter},
        {"plain, upper left", false, TextAnchor::UpperLeft},
        {"plain, lower right", false, TextAnchor::LowerRight},
    };
    // The rectangle leaves at least 20 pixels free on every side, so text spilling out of it would
    // land in the frame and be seen.
    const RectInt area{20, 30, 120, 60};
    for (const Case& c : cases) {
        UIScene scene;
        PLEXO_REQUIRE_GL(scene.gl);
        ASSERT_TRUE(scene.ui->drawsText()) << "the DejaVu fonts are missing";
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        GameObject* go = GameObject::Create("Label", canvas->transform());
        uitest::Place(go, {float(area.x), float(area.y)}, {float(area.width), float(area.height)});
        if (c.rich) {
            auto* label = go->AddComponent<RichText>();
            // Two lines with descenders and a tall bar reach well up and down, which makes
            // vertical overflow show.
            label->SetText("Hejgy\nWQ|");
            label->SetFontSize(20);
            label->SetAlignment(c.alignment);
        } else {
            auto* label = go->AddComponent<Text>();
            label->SetText("Hejgy\nWQ|");
            label->fontSize = 20;
            label->alignment = c.alignment;
        }
        auto frame = scene.Frame();
        Ink ink = InkOf(*frame);
        // InsideOf accepts an empty picture, so this is the check that fails when no text is
        // drawn.
        EXPECT_GT(ink.count, 100) << c.what;
        EXPECT_TRUE(ink.InsideOf(area)) << c.what << ": ink from (" << ink.xMin << ", " << ink.yMin
                                        << ") to (" << ink.xMax << ", " << ink.yMax << ")";
        // The block sits where its alignment puts it: within a few pixels of that edge.
        const float h = HorizontalFraction(c.alignment), v = VerticalFractionFromTop(c.alignment);
        // The fraction is 0 for left, 1 for right and in between for centred, so centred labels
        // are held only to the rectangle itself.
        if (h == 0.0f) {
            EXPECT_LE(ink.xMin - area.x, 4) << c.what;
        }
        if (h == 1.0f) {
            // The last column of the rectangle is 20 + 120 - 1 = 139, so right-aligned ink has to
            // reach at least column 135.
            EXPECT_LE(area.x + area.width - 1 - ink.xMax, 4) << c.what;
        }
        // The fraction counts from the top while y grows upwards, so 0 is compared with yMax: the
        // top row is 89 and the ink must reach row 81 or higher. The slack is wider than sideways
        // because a line is taller than its letters.
        if (v == 0.0f) {
            EXPECT_LE(area.y + area.height - 1 - ink.yMax, 8) << c.what;
        }
        if (v == 1.0f) {
            EXPECT_LE(ink.yMin - area.y, 8) << c.what;
        }
    }
}

TEST(UIDraw, LabelsLayOutWithTheFontsMetricsWhileARendererDrawsThemAndTheFixedOnesOtherwise) {
    // Measured before a scene exists, so this is the fixed advance: 12 at size 20, or 0.6 of the
    // font size.
    const float fixedAdvance = FontMetrics::Glyph(U'W', 20.0f, false, false).advance;
    EXPECT_FLOAT_EQ(fixedAdvance, 12.0f);
    {
        // The scene lives only in this block, so it has been torn down when the last line of the
        // test measures again.
        UIScene scene;
        PLEXO_REQUIRE_GL(scene.gl);
        ASSERT_TRUE(scene.ui->drawsText());
        // DejaVu Sans: 'W' is about a full em wide, 'i' much narrower, bold wider than regular.
        const float w = FontMetrics::Glyph(U'W', 20.0f, false, false).advance;
        const float i = FontMetrics::Glyph(U'i', 20.0f, false, false).advance;
        EXPECT_GT(w, 18.0f);
        EXPECT_LT(i, 7.0f);
        EXPECT_GT(FontMetrics::Glyph(U'W', 20.0f, true, false).advance, w);
        // A size of 100 makes the ratio of line height to font size, 1.164, easy to check to three
        // digits.
        EXPECT_NEAR(FontMetrics::LineHeight(100.0f), 116.4f, 0.1f);

        // What a label measures is what it draws: a right-aligned word ends at the rectangle's edge.
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        GameObject* go = GameObject::Create("Label", canvas->transform());
        // The rectangle runs from x 10 to 150, which is the right edge used in the expectation
        // below.
        uitest::Place(go, {10, 40}, {140, 40});
        auto* label = go->AddComponent<Text>();
        label->SetText("lll");
        label->fontSize = 30;
        label->alignment = TextAnchor::MiddleRight;
        auto frame = scene.Frame();
        Ink ink = InkOf(*frame);
        const float lWidth = FontMetrics::Glyph(U'l', 30.0f, false, false).advance;
        const float lRight = FontMetrics::Glyph(U'l', 30.0f, false, false).right;
        // The last letter starts one advance before 150, and its stroke ends at its own right
        // side, short of the advance. Adding 1 turns the inclusive xMax into an edge, and 1.5
        // pixels allow for soft edges.
        EXPECT_NEAR(float(ink.xMax + 1), 150.0f - lWidth + lRight, 1.5f);
    }
    // The metrics are shared by the whole process, so the scene must leave the fixed ones behind
    // for tests that lay out text without a renderer.
    EXPECT_FLOAT_EQ(FontMetrics::Glyph(U'W', 20.0f, false, false).advance, fixedAdvance);
}

TEST(UIDraw, RichTextDrawsItsMarkupColoursBoldAndSizes) {
    UIScene scene;
    PLEXO_REQUIRE_GL(scene.gl);
    ASSERT_TRUE(scene.ui->drawsText());
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    // Each label gets a band of the frame 40 pixels high, so its ink can be searched without
    // meeting the others.
    auto label = [&](const char* name, Vector2 at, const std::string& text) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        uitest::Place(go, at, {160, 40});
        auto* rich = go->AddComponent<RichText>();
        rich->SetFontSize(24);
        rich->SetAlignment(TextAnchor::MiddleLeft);
        rich->SetText(text);
        return rich;
    };
    label("Colours", {0, 80}, "<color=#FF0000>HHH</color><color=#00FF00>HHH</color>");
    label("Regular", {0, 40}, "HHHH");
    label("Bold", {0, 0}, "<b>HHHH</b>");
    auto frame = scene.Frame();

    // The red half, then the green half.
    Ink colours = InkOf(*frame, {0, 80, 160, 40});
    ASSERT_GT(colours.count, 0);
    int red = 0, green = 0, wrong = 0;
    // Both halves hold the same three letters, so the centre of the ink falls in the gap between
    // the third and the fourth.
    const int middle = (colours.xMin + colours.xMax) / 2;
    for (int y = 80; y < 120; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Color32 c = At(*frame, x, y);
            if (Black(c)) continue;
            if (x < middle) {
                // Soft glyph edges are darker shades of the same colour, so a pixel is judged by
                // which channels are zero, not by full intensity. Any mixture of red and green
                // counts as wrong.
                c.r > 0 && c.g == 0 ? ++red : ++wrong;
            } else {
                c.g > 0 && c.r == 0 ? ++green : ++wrong;
            }
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
    EXPECT_EQ(wrong, 0);

    Ink regular = InkOf(*frame, {0, 40, 160, 40});
    Ink bold = InkOf(*frame, {0, 0, 160, 40});
    // Bold has to cover over a quarter more pixels: with 400 regular ones, more than 500.
    EXPECT_GT(bold.count, regular.count * 5 / 4) << "bold strokes are heavier";
    // Bold advances are wider too, so the same four letters must span more columns.
    EXPECT_GT(bold.xMax - bold.xMin, regular.xMax - regular.xMin);
}

TEST(UIDraw, ASizeTagDrawsBiggerGlyphs) {
    UIScene scene;
    PLEXO_REQUIRE_GL(scene.gl);
    ASSERT_TRUE(scene.ui->drawsText());
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    // The small label takes the lower half of the frame and the big one the upper half, and each
    // half is searched alone.
    for (auto [name, y, text] :
         {std::tuple{"Small", 0.0f, "H"}, std::tuple{"Big", 60.0f, "<size=40>H</size>"}}) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        uitest::Place(go, {0, y}, {160, 60});
        auto* rich = go->AddComponent<RichText>();
        rich->SetFontSize(20);
        rich->SetText(text);
    }
    auto frame = scene.Frame();
    Ink small = InkOf(*frame, {0, 0, 160, 60});
    Ink big = InkOf(*frame, {0, 60, 160, 60});
    // With no ink the box is still inside out, and the height taken from it would be nonsense.
    ASSERT_GT(small.count, 0);
    const float smallHeight = float(small.yMax - small.yMin + 1);
    const float bigHeight = float(big.yMax - big.yMin + 1);
    // The tag's 40 over the label's 20 gives 2. Letters are rounded to whole pixels, and the
    // tolerance covers that.
    EXPECT_NEAR(bigHeight / smallHeight, 2.0f, 0.2f);
}

TEST(UIDraw, EditedCharacterVerticesAreDrawnWhereTheEditsPutThem) {
    UIScene scene;
    PLEXO_REQUIRE_GL(scene.gl);
    ASSERT_TRUE(scene.ui->drawsText());
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    GameObject* go = GameObject::Create("Wave", canvas->transform());
    uitest::Place(go, {0, 0}, {160, 60});
    auto* rich = go->AddComponent<RichText>();
    rich->SetFontSize(20);
    rich->SetText("AB");
    auto before = scene.Frame();
    // The frame is split at x 80, the middle of the label, so that each half holds one letter. The
    // full height is searched, so the lifted letter is still found in its half.
    Ink a = InkOf(*before, {0, 0, 80, 120});
    Ink b = InkOf(*before, {80, 0, 80, 120});
    ASSERT_GT(a.count, 0);
    ASSERT_GT(b.count, 0);

    // Lift the second character by 30 units and recolour it blue; the first stays.
    RichText::TextInfo& info = rich->textInfo();
    // A character does not own its vertices: it names the mesh it was put in and the index of its
    // first vertex there.
    const RichText::CharacterInfo& second = info.characterInfo[1];
    auto& mesh = info.meshInfo[size_t(second.materialReferenceIndex)];
    // A character is a quad of four consecutive vertices. Moving all four by the same amount
    // shifts it without stretching it.
    for (int i = 0; i < 4; ++i) {
        mesh.vertices[size_t(second.vertexIndex + i)].y += 30.0f;
        mesh.colors32[size_t(second.vertexIndex + i)] = Color32(0, 0, 255, 255);
    }
    // The loop changed the label's own arrays; this call passes them on for drawing. The edits
    // must then survive the next step instead of being replaced by a new layout.
    rich->UpdateVertexData();
    auto after = scene.Frame();
    Ink a2 = InkOf(*after, {0, 0, 80, 120});
    Ink b2 = InkOf(*after, {80, 0, 80, 120});
    EXPECT_EQ(a2.yMin, a.yMin);
    EXPECT_EQ(a2.count, a.count);
    EXPECT_NEAR(b2.yMin - b.yMin, 30, 1);
    // The division is on integers: a letter of 150 pixels may gain or lose 15.
    EXPECT_NEAR(b2.count, b.count, b.count / 10);
    // The background has no red or green either, so the whole box can be checked without skipping
    // black pixels.
    for (int y = b2.yMin; y <= b2.yMax; ++y) {
        for (int x = b2.xMin; x <= b2.xMax; ++x) {
            Color32 c = At(*after, x, y);
            EXPECT_TRUE(c.r == 0 && c.g == 0) << "the lifted character is blue at " << x << "," << y;
        }
    }
}

TEST(UIDraw, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    struct Case {
        const char* what;
        float outer, inner;
        bool ignoreParent;
        float expected;
    };
    // Alphas multiply from the outside in, so 0.5 in 0.5 gives 0.25. A group that ignores its
    // parents starts afresh: 0.8 stays 0.8 and does not become 0.4.
    const Case cases[] = {
        {"no groups fade", 1.0f, 1.0f, false, 1.0f},
        {"one half", 0.5f, 1.0f, false, 0.5f},
        {"a half in a half", 0.5f, 0.5f, false, 0.25f},
        {"the inner group ignores the outer", 0.5f, 0.8f, true, 0.8f},
        {"invisible", 0.0f, 1.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        UIScene scene;
        PLEXO_REQUIRE_GL(scene.gl);
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        GameObject* outer = GameObject::Create("Outer", canvas->transform());
        // Both groups fill the frame from its corner, so the image's position inside them is also
        // its position in the picture: 10 to 59 both ways.
        uitest::Place(outer, {0, 0}, {160, 120});
        outer->AddComponent<CanvasGroup>()->SetAlpha(c.outer);
        GameObject* inner = GameObject::Create("Inner", outer->transform());
        uitest::Place(inner, {0, 0}, {160, 120});
        auto* group = inner->AddComponent<CanvasGroup>();
        group->SetAlpha(c.inner);
        group->ignoreParentGroups = c.ignoreParent;
        uitest::MakeImage("White", inner->transform(), {10, 10}, {50, 50});
        auto frame = scene.Frame();
        // Blended over black in linear space, then encoded for the screen.
        EXPECT_NEAR(At(*frame, 30, 30).r, Encoded(c.expected), 1) << c.what;
        // A group only fades what is under it, so the area it covers outside the image stays
        // black.
        EXPECT_TRUE(Black(At(*frame, 100, 100))) << c.what;
    }
}

TEST(UIDraw, HigherSortingOrdersDrawOnTopThenHierarchyOrder) {
    UIScene scene;
    PLEXO_REQUIRE_GL(scene.gl);
    // Made first but sorted higher: drawn last.
    Canvas* top = uitest::MakeCanvas("Top", 2);
    uitest::MakeImage("Red", top->transform(), {0, 0}, {80, 120})->SetColor(Color::red());
    Canvas* bottom = uitest::MakeCanvas("Bottom", 1);
    uitest::MakeImage("Blue", bottom->transform(), {40, 0}, {80, 120})->SetColor(Color::blue());
    // Within a canvas the later sibling covers the earlier one.
    uitest::MakeImage("Green", bottom->transform(), {100, 0}, {60, 120})->SetColor(Color::green());
    uitest::MakeImage("White", bottom->transform(), {140, 0}, {20, 120});
    auto frame = scene.Frame();
    auto expect = [&](int x, Color32 want, const char* what) {
        Color32 c = At(*frame, x, 60);
        EXPECT_TRUE(c.r == want.r && c.g == want.g && c.b == want.b) << what;
    };
    // Along row 60 red covers columns 0 to 79, blue 40 to 119, green 100 to 159 and white 140 to
    // 159. Each probe picks a column with a different set of overlapping images.
    expect(20, {255, 0, 0, 255}, "red alone");
    expect(60, {255, 0, 0, 255}, "red over blue");
    expect(90, {0, 0, 255, 255}, "blue alone");
    expect(110, {0, 255, 0, 255}, "green over blue");
    expect(150, {255, 255, 255, 255}, "white over green");
    // Counts the four images, including those partly covered, and not the two canvases.
    EXPECT_EQ(scene.ui->drawnLastFrame(), 4);

    // Order 0 is now below the other canvas's 1. Only the field changes, so the next frame has to
    // sort the canvases again.
    top->sortingOrder = 0;
    frame = scene.Frame();
    Color32 c = At(*frame, 60, 60);
    EXPECT_TRUE(c.b == 255 && c.r == 0) << "blue over red once its canvas sorts higher";
}

}  // namespace
