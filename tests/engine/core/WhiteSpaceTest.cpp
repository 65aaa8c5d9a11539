#include "engine/core/WhiteSpace.h"

#include <gtest/gtest.h>

using engine::WhiteSpace;

TEST(WhiteSpace, TrimsEveryUnicodeSpaceAtBothEndsAndKeepsTheInside) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {{"", ""},
                 {" \t\n", ""},
                 {"\u00a0\u00a0", ""},
                 {"\u3000Bob\u2003", "Bob"},
                 {"\u200a a b \u205f", "a b"},
                 {"Zo\u00eb", "Zo\u00eb"},
                 {"\u00e0", "\u00e0"},    // a letter whose second byte is that of a no-break space
                 {"\u200bX", "\u200bX"},  // a zero-width space is not white space
                 {"\xa0", "\xa0"},        // a stray byte is text
                 {"x\xc2", "x\xc2"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WhiteSpace::Trim(c.text), c.trimmed) << c.text;
        EXPECT_EQ(WhiteSpace::IsBlank(c.text), *c.trimmed == '\0') << c.text;
    }
}
