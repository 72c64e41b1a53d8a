/*
 * Checks outside_text with tables of inputs and expected results: line separators of all kinds
 * turn into blanks, and long text is cut and marked. The limit counts bytes of the shown text, and
 * the mark comes on top of it.
 */
#include "text/outside_text.h"

#include <gtest/gtest.h>

namespace pellum::text {
namespace {

TEST(OutsideText, LineBreaksBecomeBlanksSoNoLineCanBeForged) {
    const struct { std::string text, shown; } cases[] = {
        {"hello\n[00:00:00] [SUCCESS] FORGED LINE", "hello [00:00:00] [SUCCESS] FORGED LINE"},
        {"a\r\nb\rc\vd\fe", "a b c d e"},
        {"a\u0085b\u2028c\u2029d", "a b c d"},
        {"\n\n", "  "},
        {"tab\tand é stay", "tab\tand é stay"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(outside_text(c.text), c.shown) << c.text;
}

TEST(OutsideText, ALongTextIsCutWholeCharactersFirstAndMarked) {
    const std::string mark(OUTSIDE_TEXT_CUT_MARK);
    // The first two rows pin the edge: exactly 5 bytes pass untouched, a sixth brings the cut.
    const struct { std::string text; std::size_t limit; std::string shown; } cases[] = {
        {"abcde", 5, "abcde"},
        {"abcdef", 5, "abcde" + mark},
        {"abcé", 4, "abc" + mark},       // é is two bytes: it does not fit half
        {"ab\r\ncd", 4, "ab c" + mark},  // a CR LF counts as its one blank
        {std::string(8'000'000, 'x'), 1000, std::string(1000, 'x') + mark},
    };
    // On failure only the first 20 bytes are printed, as one row is 8,000,000 long.
    for (const auto& c : cases) EXPECT_EQ(outside_text(c.text, c.limit), c.shown) << c.text.substr(0, 20);
    EXPECT_EQ(outside_text(std::string(5000, 'y')).size(), OUTSIDE_TEXT_LIMIT + mark.size());
}

}  // namespace
}  // namespace pellum::text
