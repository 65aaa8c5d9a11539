/*
 * Checks a rich-text label from its markup through to its quads. A label built inside a TestWorld
 * is given a text and read back through textInfo(), which matches the latest text without an
 * explicit rebuild. Expected positions rest on fixed metrics: an advance of 0.6 em, and a quad
 * from 0.2 em below the baseline to 0.8 em above it. The geometry in textInfo() can be edited, but
 * reaches meshes() only through UpdateVertexData. The closing tests set rich labels beside plain
 * ones, in the trace and in component lookup.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A label whose rectangle runs from (0, 0) to `size` in its own space.
RichText* MakeLabel(const std::string& text, Vector2 size = {100, 20}, float fontSize = 10,
                    TextAnchor alignment = TextAnchor::LowerLeft) {
    auto* go = GameObject::Create("Message Text");
    auto* label = go->AddComponent<RichText>();
    auto* rt = RectTransform::Of(go->transform());
    // With the pivot at (0, 0) the rectangle's lower-left corner is the origin of the mesh, so the
    // expected vertices can be read as distances from that corner.
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetText(text);
    return label;
}

const Color32 kWhite(255, 255, 255, 255);
const Color32 kRed(255, 0, 0, 255);

}  // namespace

// The index is the place in the source string, tags included: the opening colour tag takes 0 to
// 14, so H is at 15, and the closing one takes 17 to 24, so the space is at 25. A space is a
// character without a quad, so its vertexIndex of 8 is also that of the y after it.
TEST(RichText, MarkupIsRemovedAndEachShownCharacterHasItsStyleAndPlaceInTheMesh) {
    TestWorld world;
    RichText* label = MakeLabel("<color=#FF0000>Hi</color> <b>you</b>");
    label->ForceMeshUpdate();
    const RichText::TextInfo& info = label->textInfo();
    EXPECT_EQ(label->GetParsedText(), "Hi you");
    ASSERT_EQ(info.characterCount, 6);
    struct Expected {
        char32_t c;
        int index;
        bool visible;
        int vertexIndex;
        Color32 color;
        bool bold;
    };
    const Expected expected[] = {
        {U'H', 15, true, 0, kRed, false},    {U'i', 16, true, 4, kRed, false},
        {U' ', 25, false, 8, kWhite, false}, {U'y', 29, true, 8, kWhite, true},
        {U'o', 30, true, 12, kWhite, true},  {U'u', 31, true, 16, kWhite, true},
    };
    for (int i = 0; i < 6; ++i) {
        const RichText::CharacterInfo& ci = info.characterInfo[static_cast<size_t>(i)];
        const Expected& e = expected[i];
        EXPECT_EQ(ci.character, e.c) << i;
        EXPECT_EQ(ci.index, e.index) << i;
        EXPECT_EQ(ci.isVisible, e.visible) << i;
        EXPECT_EQ(ci.materialReferenceIndex, 0) << i;
        EXPECT_EQ(ci.vertexIndex, e.vertexIndex) << i;
        EXPECT_EQ(ci.color, e.color) << i;
        EXPECT_EQ(ci.bold, e.bold) << i;
    }
    ASSERT_EQ(info.meshInfo.size(), 1u);
    ASSERT_EQ(info.meshInfo[0].vertexCount(), 20) << "five visible characters, four vertices each";
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(info.meshInfo[0].colors32[static_cast<size_t>(v)], kRed);
    // Vertex 8 is the first of the y: H and i take 0 to 7 and the space takes none.
    EXPECT_EQ(info.meshInfo[0].colors32[8], kWhite);
}

TEST(RichText, QuadsFollowTheFixedMetricsAndTheAlignment) {
    TestWorld world;
    // Lower-left in a 100x20 rectangle, 10 pt then 20 pt: the line is 24 high with its baseline 16
    // below its top, and its bottom sits on the rectangle's bottom edge, so the top is at 24.
    RichText* label = MakeLabel("A<size=20>B</size>");
    auto& info = label->textInfo();
    const auto& v = info.meshInfo[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0], Vector3(0, 6, 0));   // A lower-left: baseline 8 minus 0.2 em
    EXPECT_EQ(v[1], Vector3(0, 16, 0));  // upper-left: plus 0.8 em
    EXPECT_EQ(v[2], Vector3(6, 16, 0));  // 0.6 em wide
    EXPECT_EQ(v[3], Vector3(6, 6, 0));
    EXPECT_EQ(v[4], Vector3(6, 4, 0));  // B at 20 pt starts where A's advance ends
    EXPECT_EQ(v[6], Vector3(18, 24, 0));
    EXPECT_EQ(info.characterInfo[1].pointSize, 20.0f);

    // Centred: the 12-wide word sits 44 in; the 12-high line sits 4 up.
    label->SetText("AB");
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The line's bottom is at 4 and its baseline 4 above that, so the quad starts at 8 - 2 = 6.
    EXPECT_EQ(label->textInfo().meshInfo[0].vertices[0], Vector3(44, 6, 0));
    EXPECT_EQ(label->textInfo().meshInfo[0].vertices[6], Vector3(56, 16, 0));

    // Lines stack down from the top; the line break is a character of its own.
    label->SetText("A\nB");
    label->SetAlignment(TextAnchor::UpperLeft);
    auto& lines = label->textInfo();
    EXPECT_EQ(lines.lineCount, 2);
    EXPECT_FALSE(lines.characterInfo[1].isVisible);
    EXPECT_EQ(lines.characterInfo[2].lineNumber, 1);
    EXPECT_EQ(lines.characterInfo[2].vertexIndex, 4);
    EXPECT_EQ(lines.meshInfo[0].vertices[4], Vector3(0, -2, 0));  // second baseline at 20 - 12 - 8 = 0
}

// An unknown tag, or a known one whose value cannot be read, stays in the text as typed. A closing
// tag with nothing open is dropped, which is why the bad colour's opening tag shows and its
// closing tag does not. Tag names ignore case, and a tag left open still applies.
TEST(RichText, TagsThatAreNotMarkupShowAsWritten) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"a<x>b", "a<x>b"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<color=nope>x</color>", "<color=nope>x"},
        {"<size=big>x", "<size=big>x"},
        {"<B>x</B>", "x"},
        {"<i>left open", "left open"},
        {"</b>stray", "stray"},
        {"line<br>break", "line\nbreak"},
        {"<noparse><b></noparse>", "<b>"},
        {"ends with <", "ends with <"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
    };
    for (const Case& c : cases) {
        TestWorld world;
        RichText* label = MakeLabel(c.text);
        EXPECT_EQ(label->GetParsedText(), c.shown) << c.text;
    }
}

// Short hex colours double their digits, so the 8 in #0F08 becomes 0x88, which is 136. Relative
// sizes start from the label's 10 pt: 150% gives 15, +4 gives 14 and 2em gives 20. Closing a
// nested size returns to the one around it, so the last case ends at 20, not 10.
TEST(RichText, ColourAndSizeValues) {
    struct Case {
        const char* text;
        Color32 color;
        float size;
    };
    const Case cases[] = {
        {"<color=#F00>x", {255, 0, 0, 255}, 10},
        {"<color=#FF000080>x", {255, 0, 0, 128}, 10},
        {"<color=#0F08>x", {0, 255, 0, 136}, 10},
        {"<color=green>x", {0, 255, 0, 255}, 10},
        {"<color=\"blue\">x", {0, 0, 255, 255}, 10},
        {"<color=Orange>x", {255, 128, 0, 255}, 10},
        {"<size=150%>x", kWhite, 15},
        {"<size=+4>x", kWhite, 14},
        {"<size=-4>x", kWhite, 6},
        {"<size=2em>x", kWhite, 20},
        {"<size=7>x", kWhite, 7},
        {"<size=20><size=5></size>x", kWhite, 20},
    };
    for (const Case& c : cases) {
        TestWorld world;
        RichText* label = MakeLabel(c.text);
        // A tag that failed to parse would show as text and raise the count, so this stops before
        // the wrong character's style is read.
        ASSERT_EQ(label->characterCount(), 1) << c.text;
        EXPECT_EQ(label->textInfo().characterInfo[0].color, c.color) << c.text;
        EXPECT_EQ(label->textInfo().characterInfo[0].pointSize, c.size) << c.text;
    }
}

TEST(RichText, AnEscapedNameShowsExactlyAsWrittenWhereverItIsUsed) {
    // The second name carries its own closing noparse tag, so merely wrapping a name in a noparse
    // section would not be enough to escape it.
    const std::string names[] = {"<b>Bob</b>", "a</noparse><i>b", "<color=red>x", "Zo\xC3\xAB <3", "plain"};
    for (const std::string& name : names) {
        TestWorld world;
        RichText* label = MakeLabel(RichText::EscapeMarkup(name));
        EXPECT_EQ(label->GetParsedText(), name);
        // Characters are code points, not bytes: the fourth name has 7 bytes but counts as 6.
        EXPECT_EQ(label->characterCount(), static_cast<int>(FontMetrics::DecodeUtf8(name).size())) << name;
        for (const auto& ci : label->textInfo().characterInfo) {
            EXPECT_FALSE(ci.bold || ci.italic) << name;
            EXPECT_EQ(ci.color, kWhite) << name;
        }
        // Inside the game's own markup it takes that markup's style.
        label->SetText("<color=red>" + RichText::EscapeMarkup(name) + "</color> wins");
        EXPECT_EQ(label->GetParsedText(), name + " wins");
        EXPECT_EQ(label->textInfo().characterInfo[0].color, kRed) << name;
    }
}

// The label's alpha multiplies the character's own and the result is rounded: 255 * 0.5 gives 128,
// and the tag's 128 * 0.5 gives 64. Red, green and blue stay as they are.
TEST(RichText, AlphaFadesEveryCharacterIncludingMarkupColours) {
    TestWorld world;
    RichText* label = MakeLabel("a<color=#FF000080>b");
    label->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(label->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(label->color().a, 0.5f);
    auto& info = label->textInfo();
    EXPECT_EQ(info.characterInfo[0].color, Color32(255, 255, 255, 128));
    EXPECT_EQ(info.characterInfo[1].color, Color32(255, 0, 0, 64));
    EXPECT_EQ(info.meshInfo[0].colors32[4], Color32(255, 0, 0, 64));
}

TEST(RichText, EditedVerticesReachTheDrawnMeshOnlyWhenPushedBack) {
    TestWorld world;
    RichText* label = MakeLabel("ab");
    label->ForceMeshUpdate();
    RichText::TextInfo& info = label->textInfo();
    // A copy rather than a reference, because the edits below change the vector it comes from.
    const std::vector<Vector3> rest = info.meshInfo[0].vertices;

    // Shrink the first character to nothing about the centre of its quad (vertices 0 and 2).
    const RichText::CharacterInfo& a = info.characterInfo[0];
    auto& verts = info.meshInfo[0].vertices;
    Vector3 centre =
        (rest[static_cast<size_t>(a.vertexIndex)] + rest[static_cast<size_t>(a.vertexIndex) + 2]) * 0.5f;
    for (int k = 0; k < 4; ++k)
        verts[static_cast<size_t>(a.vertexIndex + k)] = centre;
    info.meshInfo[0].colors32[0] = Color32(0, 0, 0, 0);
    EXPECT_EQ(label->meshes()[0].vertices, rest) << "not drawn before it is pushed";

    uint64_t before = label->geometryVersion();
    // Only positions are pushed here; the colour edited above stays behind until the call without
    // an argument.
    label->UpdateVertexData(RichText::VertexData::Positions);
    EXPECT_GT(label->geometryVersion(), before);
    EXPECT_EQ(label->meshes()[0].vertices, verts);
    EXPECT_EQ(label->meshes()[0].vertices[0], Vector3(3, 7, 0));  // the quad runs from (0, 2) to (6, 12)
    EXPECT_EQ(label->meshes()[0].vertices[4], rest[4]) << "the other character is untouched";
    EXPECT_EQ(label->meshes()[0].colors32[0], kWhite) << "colours go only when asked for";
    label->UpdateVertexData();
    EXPECT_EQ(label->meshes()[0].colors32[0], Color32(0, 0, 0, 0));

    // A change that needs a rebuild starts from fresh geometry.
    label->SetText("ab!");
    // The new text discards the edits, so the collapsed quad is back at its rest position, and
    // three characters give 12 vertices.
    EXPECT_EQ(label->textInfo().meshInfo[0].vertices[0], rest[0]);
    EXPECT_EQ(label->meshes()[0].vertexCount(), 12);
}

// A clock's label changes every second: once its storage has grown to the texts it shows, a new
// text rebuilds without touching the heap.
TEST(RichText, ANewTextRebuildsWithoutAllocatingOnceItsStorageHasGrown) {
    TestWorld world;
    RichText* label = MakeLabel("0:59");
    // These have the same tags and lengths as the second set, so storage grown by them is large
    // enough for that one too.
    const std::string texts[] = {"0:58", "<b>0:57</b>", "<color=#FF0000>0:56</color>",
                                 "<size=12>0:55</size>"};
    auto showAll = [&] {
        for (const std::string& text : texts) {
            label->SetText(text);
            (void)label->textInfo();
        }
    };
    showAll();
    // The texts again, made before counting and handed over whole.
    std::string again[] = {"0:54", "<b>0:53</b>", "<color=#FF0000>0:52</color>", "<size=12>0:51</size>"};
    // Where the counter cannot see allocations, a total of 0 would prove nothing, so the test is
    // skipped instead.
    if (!AllocationCounter::Counts()) GTEST_SKIP() << "operator new is the sanitizers' in this build";
    AllocationCounter counter;
    for (std::string& text : again) {
        // Moving hands over the string's existing buffer; a copy could allocate and be counted
        // against the label.
        label->SetText(std::move(text));
        EXPECT_EQ(label->textInfo().characterCount, 4);
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST(Labels, EveryTextChangeIsTraced) {
    // Declared before the world so that the stream outlives it, and read only after the trace is
    // closed.
    std::ostringstream out;
    TestWorld world;
    Trace::OpenStream(&out);
    RichText* rich = MakeLabel("");
    auto* plain = GameObject::Create("Time Left")->AddComponent<Text>();
    rich->SetText("<b>Go</b>");
    rich->SetText("<b>Go</b>");  // unchanged: nothing
    plain->SetText("0:59");
    plain->SetText("0:58");
    Trace::Close();

    std::vector<std::pair<std::string, std::string>> events;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "text") events.emplace_back(j["obj"], j["text"]);
    }
    // Markup is traced as it was set, not as it is shown. The repeated text leaves no entry, and
    // both labels' events stay in call order.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{
                          {"Message Text", "<b>Go</b>"}, {"Time Left", "0:59"}, {"Time Left", "0:58"}}));
}

// Neither type is found when asking for the other, so a lookup must name the exact kind of label
// it wants.
TEST(Labels, PlainAndRichLabelsAreDifferentComponents) {
    TestWorld world;
    auto* go = GameObject::Create("Label");
    go->AddComponent<Text>()->SetText("<b>as written</b>");
    EXPECT_EQ(go->GetComponent<RichText>(), nullptr);
    EXPECT_EQ(go->GetComponent<Text>()->text(), "<b>as written</b>");
    auto* other = GameObject::Create("Rich");
    other->AddComponent<RichText>();
    EXPECT_EQ(other->GetComponent<Text>(), nullptr);
}
