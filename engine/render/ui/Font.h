#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontMetrics.h"

namespace engine {

// A TrueType font read with stb_truetype: the metrics labels lay out with (in units of the point
// size, an em) and coverage bitmaps of its glyphs at a size in pixels.
class Font {
public:
    // The fonts labels draw with: DejaVu Sans and DejaVu Sans Bold from fonts-dejavu-core.
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Null (and the reason in `error`) when the file cannot be read or is not a TrueType font.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return filePath; }

    // The pen advance and the glyph's box at `size` (y up from the baseline). A tab advances as
    // far as four spaces; a character the font lacks takes the font's missing-glyph box.
    GlyphMetrics Glyph(char32_t c, float size) const;
    // Ascent plus descent plus the line gap.
    float LineHeight(float size) const;
    // From the top of a line down to its baseline.
    float Ascent(float size) const;

    // A glyph's coverage at `pixelsPerEm`: `width` x `height` bytes, top row first. Its top-left
    // texel sits `left` pixels right of the pen and `top` pixels above the baseline.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<uint8_t> coverage;
    };
    Bitmap Rasterize(char32_t c, float pixelsPerEm) const;

private:
    Font();
    int GlyphIndex(char32_t c) const;

    struct Info;
    std::unique_ptr<Info> info;
    std::vector<unsigned char> data;
    std::string filePath;
    float unitsPerEm = 2048.0f;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

}  // namespace engine
