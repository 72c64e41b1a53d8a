/*
 * Checks how text is turned into an XPath string literal and into a search for a list item, so
 * that quotes in the text stay part of the text.
 */
#include "portal/xpath_text.h"

#include <gtest/gtest.h>

namespace pellum::portal {
namespace {

struct LiteralCase {
    std::string text;
    std::string literal;
};

class XPathLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(XPathLiteral, QuotesCanNeverEndTheString) { EXPECT_EQ(xpath_literal(GetParam().text), GetParam().literal); }

// XPath 1.0 has no escape for quotes, so text with both kinds is cut at every single quote and
// joined with concat(): a'b"c becomes the pieces a, ' and b"c. No empty piece is written when the
// text starts with the quote.
INSTANTIATE_TEST_SUITE_P(Table, XPathLiteral,
                         ::testing::Values(LiteralCase{"Maret", "'Maret'"}, LiteralCase{"", "''"},
                                           LiteralCase{"Jum'at", "\"Jum'at\""},
                                           LiteralCase{"say \"hi\"", "'say \"hi\"'"},
                                           LiteralCase{"a'b\"c", "concat('a', \"'\", 'b\"c')"},
                                           LiteralCase{"'\"", "concat(\"'\", '\"')"},
                                           LiteralCase{"x') or ('1'='1\"",
                                                       "concat('x', \"'\", ') or (', \"'\", '1', \"'\", '=', \"'\", "
                                                       "'1\"')"}));

TEST(XPathListItem, AnEmptyTextMatchesNoItem) {
    EXPECT_EQ(xpath_li_containing(""), "//li[false()]");
    EXPECT_EQ(xpath_li_containing("Maret"), "//li[contains(., 'Maret')]");
}

}  // namespace
}  // namespace pellum::portal
