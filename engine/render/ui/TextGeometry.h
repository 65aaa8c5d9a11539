#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

class Font;
class GlyphAtlas;
class RichText;
class Text;
class UIGeometry;

// The two faces labels draw with; bold text uses the bold one.
struct LabelFonts {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;

    bool loaded() const { return regular != nullptr; }
    const Font& For(bool isBold) const { return isBold && bold ? *bold : *regular; }
};

// Glyph quads of labels, textured from the glyph atlas. Glyphs are rasterised at the size they
// cover on the screen (`pixelScale` screen pixels a unit of the label's local space), so text is
// sharp at any canvas scale. Italic text is the upright face slanted.
class TextGeometry {
public:
    static constexpr float kItalicSlant = 0.2f;  // x moves by this much of the height above the baseline

    // A rich-text label as it is drawn: the quads of its drawn meshes, so per-character vertex
    // edits show, with their colours.
    static void AddRichText(RichText& label, const LabelFonts& fonts, GlyphAtlas& atlas, float pixelScale,
                            UIGeometry& out);
    // A plain label laid out in `area` the way a rich-text label lays out text without markup:
    // lines break only at line breaks and the block of lines is aligned by the label's alignment.
    static void AddText(const Text& label, const Rect& area, const LabelFonts& fonts, GlyphAtlas& atlas,
                        float pixelScale, UIGeometry& out);
};

}  // namespace engine
