/*
 * Stores a label's string and measures it with FontMetrics. Lines break only at newline
 * characters; no wrapping is applied.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Trace.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

void Text::SetText(std::string text) {
    // Setting the same text again returns early and emits no trace event.
    if (text == value) return;
    value = std::move(text);
    if (Trace::On())
        Trace::Emit("text", {{"obj", gameObject() ? gameObject()->name() : name()}, {"text", value}});
}

float Text::preferredWidth() const {
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    float size = static_cast<float>(fontSize);
    float widest = 0.0f, line = 0.0f;
    for (char32_t c : FontMetrics::DecodeUtf8(value)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        line += FontMetrics::Glyph(c, size, bold, italic).advance;
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line);
}

float Text::preferredHeight() const {
    // Empty text counts as one line, and "a\nb\n" as three.
    int lines = 1 + static_cast<int>(std::count(value.begin(), value.end(), '\n'));
    return static_cast<float>(lines) * FontMetrics::LineHeight(static_cast<float>(fontSize));
}

}  // namespace engine
