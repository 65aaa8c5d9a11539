/*
 * Trims white space from both ends of UTF-8 text without copying, so the result is a view into the
 * caller's bytes. Trim walks forward with DecodeAt, then backward with StartBefore, and tests each
 * code point with IsWhiteSpace. A byte that starts no complete sequence decodes as U+FFFD, which
 * is not in the white-space set, so it stops the trimming.
 */
#include "engine/core/WhiteSpace.h"

#include <cstddef>

namespace engine {

namespace {

// The code point starting at `at` and its length in bytes; a malformed sequence reads as one
// byte that is not white space.
struct Decoded {
    char32_t c;
    size_t length;
};

Decoded DecodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    // A sequence cut off by the end of the text is malformed; without this test the loop below
    // would read past the view.
    if (at + length > text.size()) return {0xFFFD, 1};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return {c, length};
}

// The start of the code point that ends just before `end`, or `end` - 1 when malformed.
size_t StartBefore(std::string_view text, size_t end) {
    size_t start = end - 1;
    const size_t least = end >= 4 ? end - 4 : 0;
    while (start > least && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const Decoded d = DecodeAt(text, start);
    // The decoded length has to land exactly on `end`. For "A" followed by a stray 0x80 the walk
    // stops at "A", whose length of 1 ends one byte short, so the stray byte is taken alone.
    return start + d.length == end ? start : end - 1;
}

}  // namespace

bool WhiteSpace::IsWhiteSpace(char32_t c) {
    switch (c) {
        case 0x0009:
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0020:
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view WhiteSpace::Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = DecodeAt(text, begin);
        if (!IsWhiteSpace(d.c)) break;
        begin += d.length;
    }
    size_t end = text.size();
    while (end > begin) {
        const size_t start = StartBefore(text, end);
        if (start < begin || !IsWhiteSpace(DecodeAt(text, start).c)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace engine
