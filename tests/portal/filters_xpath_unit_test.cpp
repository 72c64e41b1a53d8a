/*
 * Checks, without a browser, the exact XPath text that xpath_multiselect_item builds for a month,
 * above all how quotes in the month are handled.
 */
#include <gtest/gtest.h>

#include "portal/filters.h"

namespace pellum::portal {
namespace {

TEST(MultiselectItemXPath, TheMonthIsALiteralThatNoQuoteCanEnd) {
    struct Case {
        const char* name;
        std::string month;
        std::string xpath;
    };
    // contains() with an empty string is true for every item, which is why an empty month gets an
    // expression that matches nothing instead of this prefix.
    const std::string item = "//li[contains(@class, 'p-multiselect-item') and contains(., ";
    // XPath 1.0 literals have no escape character, so the delimiter follows the content: single
    // quotes by default, double quotes around an apostrophe, and concat() of separately quoted
    // pieces when both kinds occur.
    const Case cases[] = {
        {"a plain month", "Maret", item + "'Maret')]"},
        {"an apostrophe", "Ju'ni", item + "\"Ju'ni\")]"},
        {"a double quote", "Ju\"ni", item + "'Ju\"ni')]"},
        {"both kinds of quote", "Ju\"l'i", item + "concat('Ju\"l', \"'\", 'i'))]"},
        {"an attempt to widen the match", "x') or ('1'='1", item + "\"x') or ('1'='1\")]"},
        {"an empty month matches no item", "", "//li[false()]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xpath_multiselect_item(c.month), c.xpath);
    }
}

}  // namespace
}  // namespace pellum::portal
