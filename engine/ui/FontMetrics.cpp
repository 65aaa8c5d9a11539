/*
 * Answers text layout's size questions from one process-wide set of functions, and converts
 * between UTF-8 and code points. Each metric asks its installed function first and falls back to a
 * fixed proportion of the point size when that function is empty. The conversions and the
 * whitespace test use none of that state.
 */
#include "engine/ui/FontMetrics.h"

namespace engine {

namespace {
struct Installed {
    FontMetrics::GlyphFunction glyph;
    FontMetrics::SizeFunction lineHeight;
    FontMetrics::SizeFunction ascent;
};
// The local static is built on first use, so metrics can be asked for or installed during static
// initialisation too.
Installed& Current() {
    static Installed installed;
    return installed;
}
}  // namespace

// At size 10 a letter advances 6 and a tab 24, the width of four letters. The fallback ignores
// bold and italic.
GlyphMetrics FontMetrics::Glyph(char32_t c, float size, bool bold, bool italic) {
    if (Current().glyph) return Current().glyph(c, size, bold, italic);
    float advance = c == U'\t' ? 2.4f * size : 0.6f * size;
    return GlyphMetrics{advance, 0.0f, -0.2f * size, 0.6f * size, 0.8f * size};
}

float FontMetrics::LineHeight(float size) {
    if (Current().lineHeight) return Current().lineHeight(size);
    return 1.2f * size;
}

float FontMetrics::Ascent(float size) {
    if (Current().ascent) return Current().ascent(size);
    return 0.8f * size;
}

// All three are replaced together: an empty function brings back the fixed metric, not the one
// installed before.
void FontMetrics::Install(GlyphFunction glyph, SizeFunction lineHeight, SizeFunction ascent) {
    Current() = Installed{std::move(glyph), std::move(lineHeight), std::move(ascent)};
}

void FontMetrics::UseFixed() {
    Current() = Installed{};
}

bool FontMetrics::IsWhitespace(char32_t c) {
    switch (c) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\r':
        case U'\v':
        case U'\f':
        case 0x00A0:  // no-break space
        case 0x2007:
        case 0x202F:
        case 0x200B:  // zero width space
        case 0x200C:
        case 0x200D:
        case 0x2060:
        case 0xFEFF:
        case 0x3000:
            return true;
        default:
            return (c >= 0x2000 && c <= 0x200A);
    }
}

// Each pass reads a lead byte, whose high bits give the number of continuation bytes, then adds
// six bits from each of those. E2 82 AC starts as 0x02, becomes 0x82 and ends as U+20AC.
std::u32string FontMetrics::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The sequence would run past the end of the text: a lone C3 as the last byte has i + 1
        // equal to the size.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read again: C3 41
        // gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The lead byte carries the top bits and each later byte six more: U+00E9 becomes C3 A9.
std::string FontMetrics::EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
