#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// How big one character is, relative to the pen on the baseline.
struct GlyphMetrics {
    float advance = 0.0f;                                        // how far the pen moves on
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;  // the quad drawn for it
};

// The metrics labels lay out with. Headless, every character is a fixed 0.6 em wide with a quad
// from 0.2 em below the baseline to 0.8 em above it, and a line is 1.2 em high with its baseline
// 0.8 em below its top (an em is the point size). A renderer with real glyphs installs its own.
class FontMetrics {
public:
    using GlyphFunction = std::function<GlyphMetrics(char32_t c, float size, bool bold, bool italic)>;
    using SizeFunction = std::function<float(float size)>;

    static GlyphMetrics Glyph(char32_t c, float size, bool bold, bool italic);
    static float LineHeight(float size);
    // From the top of a line down to its baseline.
    static float Ascent(float size);

    // Replaces the metrics (empty functions keep the fixed ones for that part).
    static void Install(GlyphFunction glyph, SizeFunction lineHeight, SizeFunction ascent);
    static void UseFixed();

    // Characters that take room but draw nothing.
    static bool IsWhitespace(char32_t c);
    // UTF-8 to code points; a malformed byte becomes U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
    static std::string EncodeUtf8(std::u32string_view text);
};

}  // namespace engine
