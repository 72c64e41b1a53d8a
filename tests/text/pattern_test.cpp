/*
 * Pins down how Pattern searches, splits and replaces, so that the results agree with Python's re
 * where the tests say so. A table drives the search rules for Unicode classes, anchors and letter
 * case. Separate tests cover offsets, broken UTF-8, very long input, errors and the cache of
 * compiled patterns.
 */
#include "text/pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellum::text {
namespace {

struct SearchCase {
    std::string pattern;
    Case letter_case;
    std::string subject;
    std::optional<std::string> group1;  // none: no match
};

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheLeftmostMatchWithDocumentTextRules) {
    const auto& c = GetParam();
    const auto m = Pattern(c.pattern, c.letter_case).search(c.subject);
    // An ASSERT, as the group check below reads group1, which is empty when no match is expected.
    ASSERT_EQ(m.has_value(), c.group1.has_value()) << c.pattern << " in " << c.subject;
    if (m) {
        EXPECT_EQ(m->group(1), *c.group1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Search,
    ::testing::Values(
        // \s is Unicode white space: no-break space, ideographic space, line feed
        SearchCase{"a\\s(b)", Case::sensitive, "a\u00A0b", "b"},
        SearchCase{"a\\s(b)", Case::sensitive, "a\u3000b", "b"},
        SearchCase{"a\\s+(b)", Case::sensitive, "a\n\r\tb", "b"},
        // \d is any Unicode decimal digit
        SearchCase{"(\\d+)", Case::sensitive, "x\u0661\u0662", "\u0661\u0662"},
        // . stops at a line feed but not at a carriage return
        SearchCase{"a(.*)", Case::sensitive, "a12\r\n34", "12\r"},
        // $ is the end of the text (or before a final line feed), not of a line
        SearchCase{"(\\d+)$", Case::sensitive, "1\n2", "2"},
        SearchCase{"(\\d+)$", Case::sensitive, "1\n2\n", "2"},
        SearchCase{"^(\\d)", Case::sensitive, "a\n2", std::nullopt},
        // case rules, Unicode letters included
        SearchCase{"(nomor)", Case::sensitive, "NOMOR", std::nullopt},
        SearchCase{"(nomor)", Case::insensitive, "NoMoR", "NoMoR"},
        SearchCase{"(é)", Case::insensitive, "É", "É"},
        // a group that took no part is empty
        SearchCase{"x(y)?", Case::sensitive, "x", ""}));

TEST(Pattern, SearchesFromAByteOffset) {
    const Pattern p("(\\d)");
    auto m = p.search("1a2", 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(1), "2");
    // Positions count bytes from the start of the whole text, not from the offset: starting at 1,
    // the digit is still found at 2.
    EXPECT_EQ(m->begin(), 2u);
    EXPECT_EQ(m->end(), 3u);
    // Offset 4 lies beyond the three bytes of the text and gives no match instead of an error.
    EXPECT_FALSE(p.search("1a2", 4));
}

TEST(Pattern, SearchesTextThatIsNotValidUtf8) {
    const std::string broken = "NOMOR\xff\xfe : 123 \xc3";
    auto m = Pattern("NOMOR\\W+:\\s*(\\d+)").search(broken);
    EXPECT_FALSE(m) << "a broken byte matches nothing, not even \\W";
    // The same text still matches where the pattern touches only intact bytes; the broken ones
    // before and after do no harm.
    m = Pattern(":\\s*(\\d+)").search(broken);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(1), "123");
}

TEST(Pattern, SplitsLikePythonsReSplit) {
    const Pattern heading("B\\.\\s*BAGIAN", Case::insensitive);
    // Two headings give three pieces, and the text around them keeps its blanks.
    EXPECT_EQ(heading.split("a B. bagian b b.BAGIAN c"), (std::vector<std::string_view>{"a ", " b ", " c"}));
    // A match that covers the whole text leaves an empty piece on each side; they are kept, so n
    // matches give n + 1 pieces.
    EXPECT_EQ(heading.split("B. BAGIAN"), (std::vector<std::string_view>{"", ""}));
    EXPECT_EQ(heading.split("nothing"), (std::vector<std::string_view>{"nothing"}));
    EXPECT_EQ(heading.split(""), (std::vector<std::string_view>{""}));
}

TEST(Pattern, ReplacesEveryMatchLiterally) {
    EXPECT_EQ(Pattern("\\s+").replace_all(" a \t\n b  ", " "), " a b ");
    // Everything but digits and the comma goes, including the thousands point: 1.234,50 becomes
    // 1234,50.
    EXPECT_EQ(Pattern("[^\\d,]").replace_all("Rp (1.234,50)", ""), "1234,50");
    EXPECT_EQ(Pattern("\\d").replace_all("a1b2", "$0\\"), "a$0\\b$0\\") << "replacement is not a template";
    // x* matches the empty string before a, before b and at the end, which makes three dashes.
    EXPECT_EQ(Pattern("x*").replace_all("ab", "-"), "-a-b-") << "empty matches as Python's re.sub";
}

TEST(Pattern, LongLinesDoNotOverflow) {
    const std::string line(200'000, '1');
    auto m = Pattern("([\\d\\.,]+)\\s*$").search(line);
    ASSERT_TRUE(m);
    // The group must hold all 200,000 digits, so a result cut short by some inner limit would fail
    // too.
    EXPECT_EQ(m->group(1).size(), line.size());
    EXPECT_EQ(Pattern("\\s+").replace_all(std::string(100'000, ' ') + "x", " "), " x");
}

TEST(Pattern, BadPatternIsAPatternError) {
    EXPECT_THROW(Pattern("(unclosed"), PatternError);
    try {
        Pattern("a)");
    } catch (const PatternError& e) {
        EXPECT_NE(std::string(e.what()).find("a)"), std::string::npos) << e.what();
    }
}

TEST(Pattern, RunawayBacktrackingIsAPatternErrorNotAHang) {
    // Forty letters can be divided among the nested repeats in about 2^39 ways, and as no b or c
    // follows, each of them would be tried before giving up.
    const std::string subject(40, 'a');
    EXPECT_THROW(Pattern("(a+)+[bc]").search(subject), PatternError);
}

TEST(CachedPattern, CompilesOncePerTextAndCase) {
    const Pattern& a = cached("abc");
    // Comparing addresses shows that the second call returns the same object and that letter case
    // is part of the key.
    EXPECT_EQ(&a, &cached("abc"));
    EXPECT_NE(&a, &cached("abc", Case::insensitive));
    EXPECT_TRUE(cached("abc", Case::insensitive).found_in("ABC"));
    // The first reference is used again after other patterns were cached, so adding entries must
    // not move the existing ones.
    EXPECT_FALSE(a.found_in("ABC"));
}

}  // namespace
}  // namespace pellum::text
