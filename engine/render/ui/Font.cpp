/*
 * Reads a font file into memory and turns characters into metrics and coverage bitmaps through
 * stb_truetype. Load is the way in: it validates the file and fixes the em size that the other
 * methods divide by. Metrics scale linearly with the requested size, while Rasterize renders for
 * one pixel size. After Load the object is only read.
 */
#include "engine/render/ui/Font.h"

#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font() : info(std::make_unique<Info>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the font " + path + " can't be read";
        return nullptr;
    }
    // The constructor is private, so make_shared can't reach it. `data` has to live as long as
    // `info`, because stbtt_InitFont keeps a pointer into those bytes instead of copying them.
    std::shared_ptr<Font> font(new Font());
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->filePath = path;
    // An empty file has no header to read, so it takes -1, the value stb returns for data it
    // doesn't recognise.
    const int offset = font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info->font, font->data.data(), offset)) {
        error = "the file " + path + " is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info->font, &font->ascent, &font->descent, &font->lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&font->info->font, 1.0f);
    if (!(scale > 0.0f) || font->ascent <= font->descent) {
        error = "the font " + path + " has no usable metrics";
        return nullptr;
    }
    // The scale for one pixel an em is 1 / units per em, so 1/2048 gives back 2048. An advance of
    // 1024 units at size 32 then comes to 16.
    font->unitsPerEm = 1.0f / scale;
    return font;
}

int Font::GlyphIndex(char32_t c) const {
    return stbtt_FindGlyphIndex(&info->font, static_cast<int>(c));
}

GlyphMetrics Font::Glyph(char32_t c, float size) const {
    const float scale = size / unitsPerEm;
    // Tabs are measured through the space glyph, so the font's own tab glyph, if it has one, is
    // not used.
    if (c == U'\t') {
        GlyphMetrics space = Glyph(U' ', size);
        return GlyphMetrics{4.0f * space.advance, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    if (c == U'\n' || c == U'\r') return GlyphMetrics{};
    const int glyph = GlyphIndex(c);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info->font, glyph, &advance, &bearing);
    GlyphMetrics g;
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // stb returns 0 for a glyph with no outline, such as a space; the box then keeps its defaults
    // and only the advance counts.
    if (stbtt_GetGlyphBox(&info->font, glyph, &x0, &y0, &x1, &y1)) {
        g.left = static_cast<float>(x0) * scale;
        g.bottom = static_cast<float>(y0) * scale;
        g.right = static_cast<float>(x1) * scale;
        g.top = static_cast<float>(y1) * scale;
    }
    return g;
}

float Font::LineHeight(float size) const {
    // `descent` is normally negative in font units, so subtracting it adds depth: 1800 + 400 + 0
    // units at size 20 with 2000 an em is 22.
    return static_cast<float>(ascent - descent + lineGap) * size / unitsPerEm;
}

float Font::Ascent(float size) const {
    return static_cast<float>(ascent) * size / unitsPerEm;
}

Font::Bitmap Font::Rasterize(char32_t c, float pixelsPerEm) const {
    Bitmap out;
    if (!(pixelsPerEm > 0.0f)) return out;
    const int glyph = GlyphIndex(c);
    const float scale = pixelsPerEm / unitsPerEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info->font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0;
    // stb's bitmap box has y pointing down: y0 = -12 and y1 = 3 mean 15 rows, the first starting
    // 12 pixels above the baseline.
    out.top = -y0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&info->font, out.coverage.data(), out.width, out.height, out.width, scale, scale,
                          glyph);
    return out;
}

}  // namespace engine
