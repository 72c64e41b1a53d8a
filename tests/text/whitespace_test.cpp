/*
 * Checks the white-space helpers against a table of cases and against the pattern engine. utf8
 * turns code points into the strings both sides are asked about, so one loop can compare is_space
 * with \s over the whole Unicode range.
 */
#include "text/whitespace.h"

#include <gtest/gtest.h>

#include "text/pattern.h"

namespace pellum::text {
namespace {

// Encodes by size class: U+00A0 is below 0x800, so it becomes 0xC0|2 and 0x80|0x20, the bytes C2
// A0.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// trim and the patterns' \s must agree, or a value cleaned by one keeps what the other drops.
TEST(Whitespace, IsExactlyWhatBackslashSMatches) {
    const Pattern space("^\\s$");
    for (char32_t c = 0; c < 0x110000; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form, so there is nothing to
        // compare.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        ASSERT_EQ(is_space(c), space.found_in(utf8(c))) << std::hex << static_cast<unsigned>(c);
    }
}

struct TrimCase {
    std::string in, out;
};
class Trim : public ::testing::TestWithParam<TrimCase> {};
TEST_P(Trim, DropsWhiteSpaceAtBothEndsOnly) { EXPECT_EQ(trim(GetParam().in), GetParam().out); }
// Bytes that are not valid UTF-8, such as a lone \xff or a cut-off \xc2, must survive while the
// space beside them goes.
INSTANTIATE_TEST_SUITE_P(Table, Trim,
                         ::testing::Values(TrimCase{"", ""}, TrimCase{" \t\n", ""}, TrimCase{"a", "a"},
                                           TrimCase{" a b ", "a b"}, TrimCase{"\u00A0a\u3000", "a"},
                                           TrimCase{"\r\na\r\n", "a"}, TrimCase{"\xff ", "\xff"},
                                           TrimCase{" \xc2", "\xc2"}, TrimCase{"é\u2009", "é"}));

TEST(Whitespace, FirstCharsCountsCharactersNotBytes) {
    EXPECT_EQ(first_chars("ééé", 2), "éé");
    EXPECT_EQ(first_chars("ab", 5), "ab");
    // Each invalid byte counts as one character. The literal is split so that the a is not read as
    // part of the \xfe escape.
    EXPECT_EQ(first_chars("\xff\xfe" "a", 2), "\xff\xfe");
    EXPECT_EQ(first_chars("", 3), "");
}

}  // namespace
}  // namespace pellum::text
