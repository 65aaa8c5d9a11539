#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A label with markup and per-character geometry. The markup:
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=#RGBA>, <color=name> (black, blue,
//   green, orange, purple, red, white, yellow; the value may be quoted), <b>, <i>, <size=N>
//   (points; also N%, +N, -N, Nem), <br>, <noparse>...</noparse>, and the closing tags.
// A tag that is not one of these, or has a bad value, shows as written. EscapeMarkup makes any
// text (a player's name) show as written.
//
// Geometry: every character shown (tags removed; blanks and line breaks count) has an entry in
// textInfo().characterInfo. A visible one is a quad of four vertices in mesh
// `materialReferenceIndex` from `vertexIndex` on: lower-left, upper-left, upper-right,
// lower-right, in the label's local space. Their colours are the markup's colour (else the
// label's) with the label's alpha multiplied in. Edit textInfo().meshInfo and call
// UpdateVertexData() to push the edits to what is drawn; any change of text, colour, size or
// alignment rebuilds the geometry from scratch (at ForceMeshUpdate(), the next textInfo() read,
// or before drawing), dropping such edits.
//
// Layout is the headless one of FontMetrics (fixed advance, no wrapping: lines break only at line
// breaks), aligned in the rectangle by `alignment`.
class RichText : public Graphic {
public:
    PLEXO_COMPONENT(RichText, 0)

    // A character of the markup and the byte it starts at, as the parser reads it.
    struct Decoded {
        char32_t c;
        int index;
    };

    struct CharacterInfo {
        char32_t character = 0;
        int index = 0;  // byte offset of the character in text()
        int lineNumber = 0;
        bool isVisible = false;
        int materialReferenceIndex = 0;
        int vertexIndex = 0;  // first of its four vertices; for an invisible one, where it would be
        float pointSize = 0.0f;
        bool bold = false;
        bool italic = false;
        Color32 color;
        float origin = 0.0f;    // pen position on the baseline
        float xAdvance = 0.0f;  // pen position after it
        float baseLine = 0.0f;
        Vector3 bottomLeft, topLeft, topRight, bottomRight;
    };
    struct MeshInfo {
        std::vector<Vector3> vertices;
        std::vector<Color32> colors32;
        int vertexCount() const { return static_cast<int>(vertices.size()); }
    };
    struct TextInfo {
        int characterCount = 0;
        int lineCount = 0;
        std::vector<CharacterInfo> characterInfo;
        std::vector<MeshInfo> meshInfo;
    };
    enum class VertexData { Positions = 1, Colors = 2, All = 3 };

    const std::string& text() const { return value; }
    void SetText(std::string text);
    // The alpha of the label's colour.
    float alpha() const { return color().a; }
    void SetAlpha(float value);
    float fontSize() const { return size; }
    void SetFontSize(float value);
    TextAnchor alignment() const { return anchor; }
    void SetAlignment(TextAnchor value);

    // Rebuilds the geometry now.
    void ForceMeshUpdate();
    // The geometry, rebuilt first when something changed since it was last built.
    TextInfo& textInfo();
    int characterCount() { return textInfo().characterCount; }
    // The characters as shown (markup removed), as UTF-8.
    std::string GetParsedText();
    // Copies the edited vertex arrays of textInfo().meshInfo to the drawn meshes.
    void UpdateVertexData(VertexData what = VertexData::All);
    // What the renderer draws: one mesh a material.
    const std::vector<MeshInfo>& meshes() const { return drawn; }
    // Bumped whenever the drawn meshes change.
    uint64_t geometryVersion() const { return version; }

    // Text that shows exactly as written, whatever markup it holds.
    static std::string EscapeMarkup(std::string_view text);

    void Rebuild() override;

protected:
    void OnColorChanged() override { dirty = true; }

private:
    struct Styled {
        char32_t c;
        int index;
        float size;
        bool bold, italic;
        Color color;
    };
    struct LineExtent {
        size_t first = 0, end = 0;
        float width = 0.0f, height = 0.0f, ascent = 0.0f;
    };
    void Parse(std::vector<Styled>& out) const;
    void Layout(const std::vector<Styled>& chars);

    std::string value;
    float size = 36.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextInfo info;
    std::vector<MeshInfo> drawn;
    // Kept between rebuilds, so that a label whose text changes reuses their storage.
    std::vector<Styled> styled;
    std::vector<LineExtent> lines;
    mutable std::vector<Decoded> decoded;
    mutable std::vector<Color> colorStack;
    mutable std::vector<float> sizeStack;
    Rect builtFor;
    bool dirty = true;
    uint64_t version = 0;
};

}  // namespace engine
