/*
 * Turns labels into textured quads, one for each visible glyph. AddRichText takes positions and
 * colours from a label that is already laid out, while AddText does its own layout with
 * FontMetrics. Both fill a GlyphQuad and pass it to AddGlyph, which picks the raster size, fetches
 * the glyph from the atlas and appends to the geometry. The uvs written are valid only while the
 * atlas generation stays the same, so a caller has to compare it after building.
 */
#include "engine/render/ui/TextGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ui/Font.h"
#include "engine/render/ui/GlyphAtlas.h"
#include "engine/render/ui/UIGeometry.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr int kLargestRasterSize = 256;  // pixels an em; bigger text stretches these bitmaps

// Keeps two boxes apart: the pen-relative one selects the texels, and `corners` says where they
// appear. Moving the corners therefore distorts the picture without changing which texels it
// shows.
struct GlyphQuad {
    char32_t c = 0;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;  // the box, relative to the pen
    Vector3 corners[4];                                          // where it is drawn
    Color32 colors[4];
};

// Takes the quad by value because slanting changes its corners.
void AddGlyph(GlyphQuad q, const LabelFonts& fonts, GlyphAtlas& atlas, float pixelScale, UIGeometry& out) {
    if (!(q.size > 0.0f) || q.right <= q.left || q.top <= q.bottom) return;
    // Size 24 at 1.5 screen pixels a unit is rasterised at 36 pixels an em. The clamp keeps tiny
    // text at 1 or more and large text at the limit.
    const int pixels = std::clamp(static_cast<int>(std::lround(q.size * pixelScale)), 1, kLargestRasterSize);
    const GlyphAtlas::Entry e = atlas.Find(fonts.For(q.bold), q.c, pixels);
    if (e.empty) return;
    // Converts label units to bitmap pixels, 36 / 24 = 1.5 in that case. It uses the clamped size,
    // so text above the limit still maps onto its smaller bitmap.
    const float k = static_cast<float>(pixels) / q.size;
    // The bitmap box is rounded out to whole pixels while the glyph's box is not, so uvs are
    // interpolated. A left edge at 1.5 pixels in a bitmap starting at 1 and 10 wide begins 0.05 of
    // the way across.
    auto uv = [&](float x, float y) {
        return Vector2(e.uv.x + (x * k - e.left) / e.width * e.uv.width,
                       e.uv.y + (y * k - e.bottom) / e.height * e.uv.height);
    };
    const Vector2 uvs[4] = {uv(q.left, q.bottom), uv(q.left, q.top), uv(q.right, q.top),
                            uv(q.right, q.bottom)};
    // The slant comes after the uvs, so it shears only the drawn shape. A top at 20 moves right by
    // 4 and a bottom at -5 moves left by 1.
    if (q.italic) {
        const float heights[4] = {q.bottom, q.top, q.top, q.bottom};
        for (int i = 0; i < 4; ++i)
            q.corners[i].x += TextGeometry::kItalicSlant * heights[i];
    }
    out.AddQuad(q.corners, uvs, q.colors);
}

}  // namespace

void TextGeometry::AddRichText(RichText& label, const LabelFonts& fonts, GlyphAtlas& atlas, float pixelScale,
                               UIGeometry& out) {
    if (!fonts.loaded()) return;
    const RichText::TextInfo& info = label.textInfo();
    const auto& meshes = label.meshes();
    for (const RichText::CharacterInfo& ci : info.characterInfo) {
        if (!ci.isVisible || ci.materialReferenceIndex < 0) continue;
        const auto mesh = static_cast<size_t>(ci.materialReferenceIndex);
        if (mesh >= meshes.size()) continue;
        const RichText::MeshInfo& m = meshes[mesh];
        const auto first = static_cast<size_t>(ci.vertexIndex);
        // Characters whose four vertices don't all lie inside the mesh are skipped, which keeps
        // the reads below in range. The sign test comes first because a negative index turns into
        // a huge size_t.
        if (ci.vertexIndex < 0 || first + 4 > m.vertices.size()) continue;
        GlyphQuad q;
        q.c = ci.character;
        q.size = ci.pointSize;
        q.bold = ci.bold;
        q.italic = ci.italic;
        // The box as it was laid out, whatever the edits did to the vertices since.
        q.left = ci.bottomLeft.x - ci.origin;
        // Subtracting the baseline, like the origin for x, makes the box relative to the pen, as
        // atlas entries are.
        q.bottom = ci.bottomLeft.y - ci.baseLine;
        q.right = ci.topRight.x - ci.origin;
        q.top = ci.topRight.y - ci.baseLine;
        for (size_t i = 0; i < 4; ++i) {
            q.corners[i] = m.vertices[first + i];
            // Falls back to the character's own colour where the mesh has fewer colours than
            // vertices.
            q.colors[i] = first + i < m.colors32.size() ? m.colors32[first + i] : ci.color;
        }
        AddGlyph(q, fonts, atlas, pixelScale, out);
    }
}

void TextGeometry::AddText(const Text& label, const Rect& area, const LabelFonts& fonts, GlyphAtlas& atlas,
                           float pixelScale, UIGeometry& out) {
    if (!fonts.loaded() || label.text().empty()) return;
    const bool bold =
        label.fontStyle == Text::FontStyle::Bold || label.fontStyle == Text::FontStyle::BoldAndItalic;
    const bool italic =
        label.fontStyle == Text::FontStyle::Italic || label.fontStyle == Text::FontStyle::BoldAndItalic;
    const float size = static_cast<float>(label.fontSize);
    if (!(size > 0.0f)) return;
    // Starts with one line, so "a\n" gives two, and the empty second one still counts towards the
    // block's height.
    std::vector<std::u32string> lines(1);
    for (char32_t c : FontMetrics::DecodeUtf8(label.text())) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    const float lineHeight = FontMetrics::LineHeight(size);
    const float ascent = FontMetrics::Ascent(size);
    const float block = lineHeight * static_cast<float>(lines.size());
    // The free height is shared out by alignment: an area 100 high with a block of 40 and a
    // fraction of 0.5 starts 30 below the top. A block taller than the area makes this negative
    // and sticks out by the same shares.
    float top = area.yMax() - (area.height - block) * VerticalFractionFromTop(label.alignment);
    const Color32 white(255, 255, 255, 255);
    for (const std::u32string& line : lines) {
        // The whole line is measured before any glyph is placed, since the pen's start depends on
        // its width: 60 in an area of 100 at a fraction of 0.5 starts 20 in.
        float width = 0.0f;
        for (char32_t c : line)
            width += FontMetrics::Glyph(c, size, bold, italic).advance;
        const float baseline = top - ascent;
        float pen = area.xMin() + (area.width - width) * HorizontalFraction(label.alignment);
        for (char32_t c : line) {
            const GlyphMetrics g = FontMetrics::Glyph(c, size, bold, italic);
            // Whitespace gets no quad but still moves the pen below.
            if (!FontMetrics::IsWhitespace(c)) {
                GlyphQuad q;
                q.c = c;
                q.size = size;
                q.bold = bold;
                q.italic = italic;
                q.left = g.left;
                q.bottom = g.bottom;
                q.right = g.right;
                q.top = g.top;
                q.corners[0] = Vector3(pen + g.left, baseline + g.bottom, 0.0f);
                q.corners[1] = Vector3(pen + g.left, baseline + g.top, 0.0f);
                q.corners[2] = Vector3(pen + g.right, baseline + g.top, 0.0f);
                q.corners[3] = Vector3(pen + g.right, baseline + g.bottom, 0.0f);
                // Vertices stay white because the renderer applies the label's colour as the
                // material tint.
                std::fill(std::begin(q.colors), std::end(q.colors), white);
                AddGlyph(q, fonts, atlas, pixelScale, out);
            }
            pen += g.advance;
        }
        top -= lineHeight;
    }
}

}  // namespace engine
