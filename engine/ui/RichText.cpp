/*
 * Turns a marked-up UTF-8 string into one styled record per shown character, then into line
 * positions and vertex quads. The setters store a value and mark the label dirty; the work happens
 * in ForceMeshUpdate, which runs Parse into `styled`, Layout into `info`, and then copies the
 * meshes to `drawn`. textInfo() triggers that when the label is dirty, and Rebuild also when the
 * rectangle has changed. Callers may edit the meshes in `info`, but the renderer sees `drawn`, so
 * edits need UpdateVertexData to show.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/core/Trace.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using Decoded = RichText::Decoded;

// Into `out`, whose storage is kept from one rebuild to the next.
void DecodeWithOffsets(std::string_view text, std::vector<Decoded>& out) {
    out.clear();
    out.reserve(text.size());  // at most one character a byte: one allocation, not one per doubling
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xC3 starts two bytes, 0xE2 three. A stray
        // continuation byte such as 0xA9 falls through to 1 and is judged by the decoder.
        size_t len = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 1;
        // A sequence cut off by the end of the text is tried as a single byte, so `i` never steps
        // past the end.
        if (i + len > text.size()) len = 1;
        std::u32string cp = FontMetrics::DecodeUtf8(text.substr(i, len));
        if (cp.size() != 1) {
            // A broken sequence: one replacement character for its first byte.
            out.push_back({0xFFFD, static_cast<int>(i)});
            // Moves on by one byte, not `len`, so a valid character right after a broken lead byte
            // is still read.
            ++i;
            continue;
        }
        out.push_back({cp[0], static_cast<int>(i)});
        i += len;
    }
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(std::string s) {
    // The length test stops a lone quote from counting as both the opening and the closing one.
    // Unmatched quotes stay.
    if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
        return s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The whole string must be consumed, so "12px" is rejected rather than read as 12.
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string v) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        std::string hex = v.substr(1);
        // Checking the digits up front keeps HexDigit's -1 out of the arithmetic in byteAt.
        for (char c : hex) {
            if (HexDigit(c) < 0) return std::nullopt;
        }
        auto byteAt = [&](size_t i, bool doubled) {
            // A single digit is repeated: 'a' is 10 * 17 = 170, the same as "aa". A pair is high
            // digit first: "80" is 8 * 16 + 0 = 128.
            return doubled ? HexDigit(hex[i]) * 17 : HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]);
        };
        // Alpha starts at 255, so the forms without alpha digits are opaque: "#f80" gives 255,
        // 136, 0, 255.
        std::array<int, 4> bytes{0, 0, 0, 255};
        size_t count = 0;
        if (hex.size() == 3 || hex.size() == 4) {
            for (size_t i = 0; i < hex.size(); ++i)
                bytes[count++] = byteAt(i, true);
        } else if (hex.size() == 6 || hex.size() == 8) {
            for (size_t i = 0; i < hex.size(); i += 2)
                bytes[count++] = byteAt(i, false);
        } else {
            return std::nullopt;
        }
        return Color32(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                       static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]))
            .ToColor();
    }
    std::string name = Lower(v);
    if (name == "black") return Color::black();
    if (name == "blue") return Color::blue();
    if (name == "green") return Color::green();
    if (name == "orange") return Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f);
    if (name == "purple") return Color(160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1.0f);
    if (name == "red") return Color::red();
    if (name == "white") return Color::white();
    if (name == "yellow") return Color(1.0f, 1.0f, 0.0f, 1.0f);
    return std::nullopt;
}

// `base` is what relative sizes refer to. With a base of 36, "50%" gives 18, "1.5em" 54, "+4" 40,
// "-4" 32 and plain "20" 20.
std::optional<float> ParseSize(std::string v, float base) {
    v = Unquote(v);
    if (v.empty()) return std::nullopt;
    std::optional<float> n;
    float result = 0.0f;
    if (v.back() == '%') {
        n = Number(v.substr(0, v.size() - 1));
        if (n) result = base * *n / 100.0f;
    } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "em") {
        n = Number(v.substr(0, v.size() - 2));
        if (n) result = base * *n;
    } else if (v[0] == '+' || v[0] == '-') {
        // The sign is parsed as part of the number, so adding serves both directions.
        n = Number(v);
        if (n) result = base + *n;
    } else {
        n = Number(v);
        if (n) result = *n;
    }
    // Written as a negated >= so that NaN is refused too, along with negative results such as
    // "-40" on a base of 36.
    if (!n || !(result >= 0.0f)) return std::nullopt;
    return result;
}

// Only the text side is folded to lower case, so `word` must be lower-case ASCII.
bool MatchesAt(const std::vector<Decoded>& chars, size_t at, std::string_view word) {
    if (at + word.size() > chars.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        char32_t c = chars[at + k].c;
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c != static_cast<char32_t>(word[k])) return false;
    }
    return true;
}

}  // namespace

void RichText::SetText(std::string text) {
    // Setting the same text again is a no-op: no rebuild follows, and vertex edits made through
    // textInfo() survive.
    if (text == value) return;
    value = std::move(text);
    dirty = true;
    if (Trace::On())
        Trace::Emit("text", {{"obj", gameObject() ? gameObject()->name() : name()}, {"text", value}});
}

void RichText::SetAlpha(float a) {
    Color c = color();
    c.a = a;
    SetColor(c);
}

// The parameter `value` hides the member of the same name, which holds the text.
void RichText::SetFontSize(float value) {
    if (value == size) return;
    size = value;
    dirty = true;
}

void RichText::SetAlignment(TextAnchor value) {
    if (value == anchor) return;
    anchor = value;
    dirty = true;
}

std::string RichText::EscapeMarkup(std::string_view text) {
    // Every '<' becomes one that no tag can start; nothing else can open markup.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Comparing bytes is enough, because '<' never occurs inside a multi-byte UTF-8 sequence.
        // "a<b>" becomes "a<noparse><</noparse>b>", and the leftover "b>" is plain text to Parse.
        if (c == '<') {
            out += "<noparse><</noparse>";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Although const, this writes the mutable scratch vectors, so two calls on one label must not
// overlap. The stacks and depths start empty on each call; tags left open simply last to the end
// of the text.
void RichText::Parse(std::vector<Styled>& out) const {
    std::vector<Decoded>& chars = decoded;
    DecodeWithOffsets(value, chars);
    out.clear();
    std::vector<Color>& colors = colorStack;
    std::vector<float>& sizes = sizeStack;
    colors.clear();
    sizes.clear();
    int boldDepth = 0, italicDepth = 0;
    bool noparse = false;
    // `index` is a byte offset into the marked-up text, so it jumps wherever a tag was removed.
    auto emit = [&](char32_t c, int index) {
        Color shade = color();
        // A markup colour fades with the label: its alpha is multiplied by the label's.
        if (!colors.empty())
            shade = Color(colors.back().r, colors.back().g, colors.back().b, colors.back().a * color().a);
        out.push_back(
            Styled{c, index, sizes.empty() ? size : sizes.back(), boldDepth > 0, italicDepth > 0, shade});
    };
    size_t p = 0;
    while (p < chars.size()) {
        const Decoded& d = chars[p];
        if (noparse) {
            // Inside noparse nothing but the closing tag is recognised; 10 is its length in
            // characters.
            if (MatchesAt(chars, p, "</noparse>")) {
                noparse = false;
                p += 10;
            } else {
                emit(d.c, d.index);
                ++p;
            }
            continue;
        }
        if (d.c != U'<') {
            emit(d.c, d.index);
            ++p;
            continue;
        }
        // The search also stops at another '<', so in "a < b <i>c" the first '<' is shown and the
        // real tag after it still works.
        size_t q = p + 1;
        while (q < chars.size() && chars[q].c != U'>' && chars[q].c != U'<')
            ++q;
        bool handled = false;
        if (q < chars.size() && chars[q].c == U'>') {
            std::string tag;
            bool ascii = true;
            for (size_t k = p + 1; k < q; ++k) {
                // The cast below keeps only the low byte, which would turn U+0162 into 'b'; the
                // flag stops such a tag from being accepted.
                if (chars[k].c >= 0x80) ascii = false;
                tag.push_back(static_cast<char>(chars[k].c));
            }
            if (ascii) {
                // Splits at the first '='. `hasArg` is kept apart from an empty `arg`, so "<b=>"
                // is not taken for "<b>" and shows as written.
                size_t eq = tag.find('=');
                std::string name = Lower(tag.substr(0, eq));
                std::string arg = eq == std::string::npos ? std::string() : tag.substr(eq + 1);
                bool hasArg = eq != std::string::npos;
                handled = true;
                if (name == "b" && !hasArg) {
                    ++boldDepth;
                } else if (name == "/b" && !hasArg) {
                    // Clamped at zero so that a stray closing tag is swallowed without cancelling
                    // a later opening one. Depths are counted so that nested bold ends with its
                    // outermost closing tag.
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (name == "i" && !hasArg) {
                    ++italicDepth;
                } else if (name == "/i" && !hasArg) {
                    italicDepth = std::max(0, italicDepth - 1);
                } else if (name == "color" && hasArg) {
                    auto c = ParseColor(arg);
                    if (c) {
                        colors.push_back(*c);
                    } else {
                        handled = false;
                    }
                } else if (name == "/color" && !hasArg) {
                    if (!colors.empty()) colors.pop_back();
                } else if (name == "size" && hasArg) {
                    // Relative sizes refer to the label's own size, not the enclosing tag's: on a
                    // 36-point label, "50%" inside another size tag is still 18.
                    auto s = ParseSize(arg, size);
                    if (s) {
                        sizes.push_back(*s);
                    } else {
                        handled = false;
                    }
                } else if (name == "/size" && !hasArg) {
                    if (!sizes.empty()) sizes.pop_back();
                } else if (name == "noparse" && !hasArg) {
                    noparse = true;
                } else if (name == "/noparse" && !hasArg) {
                } else if (name == "br" && !hasArg) {
                    // The break becomes a newline character, which Layout treats like one typed in
                    // the text; its index is that of the tag's '<'.
                    emit(U'\n', d.index);
                } else {
                    handled = false;
                }
            }
        }
        if (handled) {
            p = q + 1;
        } else {
            // Only the '<' is emitted here; the rest of the rejected tag passes through the loop
            // as ordinary characters.
            emit(d.c, d.index);
            ++p;
        }
    }
}

// Works in two passes, because alignment needs each line's width and the height of the whole block
// before any character can be placed.
void RichText::Layout(const std::vector<Styled>& chars) {
    RectTransform* rt = rectTransform();
    Rect area = rt ? rt->rect() : Rect();
    // Remembered so that Rebuild can tell when the rectangle has changed.
    builtFor = area;

    using Line = LineExtent;
    lines.clear();
    Line line;
    auto close = [&](size_t end) {
        line.end = end;
        // An empty line has no characters to measure and takes the label's own font size; this
        // also covers an empty text.
        if (line.height == 0.0f) {
            line.height = FontMetrics::LineHeight(size);
            line.ascent = FontMetrics::Ascent(size);
        }
        lines.push_back(line);
        // The next line starts where this one ended, so the half-open ranges cover each character
        // exactly once.
        line = Line{end, end, 0.0f, 0.0f, 0.0f};
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const Styled& s = chars[i];
        line.height = std::max(line.height, FontMetrics::LineHeight(s.size));
        line.ascent = std::max(line.ascent, FontMetrics::Ascent(s.size));
        if (s.c == U'\n') {
            // The newline belongs to the line it ends and counts towards its height, but not its
            // width.
            close(i + 1);
            continue;
        }
        line.width += FontMetrics::Glyph(s.c, s.size, s.bold, s.italic).advance;
    }
    // Closes the last line even when it is empty: "a\n" gives two lines, and an empty text one.
    close(chars.size());

    float blockHeight = 0.0f;
    for (const Line& l : lines)
        blockHeight += l.height;
    float vertical = VerticalFractionFromTop(anchor);
    // The spare height is split by the fraction: area height 100, block height 40 and a fraction
    // of 0.5 put the top 30 below yMax. A block taller than the area makes the term negative and
    // overflows by the same rule.
    float top = area.yMax() - (area.height - blockHeight) * vertical;

    // Emptied in place rather than replaced, so the arrays keep their storage.
    info.characterInfo.clear();
    // Resized before indexing, since there is no mesh before the first build.
    info.meshInfo.resize(1);
    info.meshInfo[0].vertices.clear();
    info.meshInfo[0].colors32.clear();
    info.characterCount = static_cast<int>(chars.size());
    info.lineCount = static_cast<int>(lines.size());
    info.characterInfo.resize(chars.size());
    info.meshInfo.resize(1);
    MeshInfo& mesh = info.meshInfo[0];
    float horizontal = HorizontalFraction(anchor);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float baseline = top - l.ascent;
        float pen = area.xMin() + (area.width - l.width) * horizontal;
        for (size_t i = l.first; i < l.end; ++i) {
            const Styled& s = chars[i];
            CharacterInfo& ci = info.characterInfo[i];
            ci.character = s.c;
            ci.index = s.index;
            ci.lineNumber = static_cast<int>(li);
            ci.pointSize = s.size;
            ci.bold = s.bold;
            ci.italic = s.italic;
            ci.color = Color32(s.color);
            ci.materialReferenceIndex = 0;
            // Read before the quad is added. For "a b" the indices are 0, 4 and 4, as the blank
            // adds no vertices.
            ci.vertexIndex = mesh.vertexCount();
            ci.baseLine = baseline;
            ci.origin = pen;
            // A newline is given zero metrics, so its corners collapse to the pen position.
            GlyphMetrics g =
                s.c == U'\n' ? GlyphMetrics{} : FontMetrics::Glyph(s.c, s.size, s.bold, s.italic);
            ci.bottomLeft = Vector3(pen + g.left, baseline + g.bottom, 0.0f);
            ci.topLeft = Vector3(pen + g.left, baseline + g.top, 0.0f);
            ci.topRight = Vector3(pen + g.right, baseline + g.top, 0.0f);
            ci.bottomRight = Vector3(pen + g.right, baseline + g.bottom, 0.0f);
            pen += g.advance;
            ci.xAdvance = pen;
            ci.isVisible = !FontMetrics::IsWhitespace(s.c);
            if (!ci.isVisible) continue;
            for (const Vector3& v : {ci.bottomLeft, ci.topLeft, ci.topRight, ci.bottomRight}) {
                // Both arrays grow together, so a vertex and its colour share an index.
                mesh.vertices.push_back(v);
                mesh.colors32.push_back(ci.color);
            }
        }
        top -= l.height;
    }
}

// Runs even when nothing is dirty, and overwrites any vertex edits. `drawn` is a copy, which keeps
// later edits to `info` from showing until they are pushed.
void RichText::ForceMeshUpdate() {
    Parse(styled);
    Layout(styled);
    drawn = info.meshInfo;
    dirty = false;
    ++version;
}

RichText::TextInfo& RichText::textInfo() {
    // Checks only the dirty flag; a resized rectangle is noticed in Rebuild, so until then
    // positions may be those of the old one.
    if (dirty) ForceMeshUpdate();
    return info;
}

std::string RichText::GetParsedText() {
    std::u32string shown;
    for (const CharacterInfo& c : textInfo().characterInfo)
        shown.push_back(c.character);
    return FontMetrics::EncodeUtf8(shown);
}

// Does not rebuild first: on a dirty label it pushes the old geometry, and the pending rebuild
// replaces it. The enum values are bits, so All (3) passes both tests.
void RichText::UpdateVertexData(VertexData what) {
    drawn.resize(info.meshInfo.size());
    for (size_t i = 0; i < info.meshInfo.size(); ++i) {
        if (static_cast<int>(what) & static_cast<int>(VertexData::Positions))
            drawn[i].vertices = info.meshInfo[i].vertices;
        if (static_cast<int>(what) & static_cast<int>(VertexData::Colors))
            drawn[i].colors32 = info.meshInfo[i].colors32;
    }
    ++version;
}

void RichText::Rebuild() {
    RectTransform* rt = rectTransform();
    if (dirty || (rt && rt->rect() != builtFor)) ForceMeshUpdate();
}

}  // namespace engine
