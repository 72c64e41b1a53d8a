/*
 * Checks how By turns each way of locating into the strategy and value sent to the driver. Apart
 * from XPath, they all become CSS selectors, so ids and class names have to be escaped.
 */
#include "webdriver/locator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pellum::webdriver {
namespace {

struct LocatorCase {
    By by;
    std::string strategy;
    std::string value;
};

TEST(Locator, EveryStrategyBecomesOneTheDriverTakes) {
    // Quotes and backslashes in an id are escaped inside the quoted attribute value. A class name
    // cannot start with a bare digit in CSS, so 1st becomes \31 st: 31 is the hex code of 1, and
    // the space ends the escape.
    const LocatorCase cases[] = {
        {By::xpath("//tbody/tr"), "xpath", "//tbody/tr"},
        {By::css(".p-dropdown-label"), "css selector", ".p-dropdown-label"},
        {By::id("TaxInvoiceNumber"), "css selector", "[id=\"TaxInvoiceNumber\"]"},
        {By::id("a\"b\\c"), "css selector", "[id=\"a\\\"b\\\\c\"]"},
        {By::tag_name("body"), "css selector", "body"},
        {By::class_name("p-checkbox-box"), "css selector", ".p-checkbox-box"},
        {By::class_name("1st"), "css selector", ".\\31 st"},
        {By::class_name("a.b:c"), "css selector", ".a\\.b\\:c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.by.strategy, c.strategy) << c.value;
        EXPECT_EQ(c.by.value, c.value);
    }
}

TEST(Locator, ClassNameTakesOneClassOnly) {
    // A space would mean two classes, which a single class selector cannot express.
    EXPECT_THROW(By::class_name("p-button p-component"), std::invalid_argument);
    EXPECT_THROW(By::class_name(""), std::invalid_argument);
}

TEST(Locator, DescribesItselfForMessages) {
    EXPECT_EQ(By::xpath("//a").describe(), "xpath //a");
    EXPECT_EQ(By::css("a").describe(), "css a");
}

}  // namespace
}  // namespace pellum::webdriver
