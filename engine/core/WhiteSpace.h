#pragma once

#include <string_view>

namespace engine {

// White space as a player's typing has it: every Unicode white-space character (no-break and
// ideographic spaces too), read from UTF-8 text. Bytes that are not valid UTF-8 count as text.
class WhiteSpace {
public:
    WhiteSpace() = delete;

    static bool IsWhiteSpace(char32_t c);
    // `text` without the white space at either end.
    static std::string_view Trim(std::string_view text);
    // Empty, or white space only.
    static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
};

}  // namespace engine
