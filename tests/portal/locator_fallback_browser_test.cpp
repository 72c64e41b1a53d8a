#include <gtest/gtest.h>

#include "portal/filters.h"
#include "portal/locator_fallback.h"
#include "portal_fixture.h"
#include "webdriver/errors.h"

namespace pellum::portal {
namespace {

// The filters page's detail form: a labelled dropdown (`targetMonth`, its focus
// input `target-month`) and a number field (`target-year`).
class LocatorFallbackTest : public PortalBuildTest {
protected:
    LocatorFallbackTest() {
        start_browser();
        open("/fake/filters");
        BrowserWait(browser(), 5).until_present(By::id("target-year"));
    }
    std::string id_of(const Element& e) { return e.attribute("id").value_or(""); }
    std::vector<std::string> ids_at(const std::string& xpath) {
        std::vector<std::string> ids;
        for (const auto& e : browser().find_all(By::xpath(xpath))) ids.push_back(id_of(e));
        return ids;
    }
};

TEST_P(LocatorFallbackTest, TheFallbackCountsOnlyWhereTheFirstLocatorFindsNothing) {
    struct Case {
        const char* name;
        const char* primary;
        const char* fallback;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"both find: the first", "//input[@id='target-year']", "//input[@id='filterNumber']", {"target-year"}},
        {"the first finds none", "//input[@id='nothing']", "//input[@id='filterNumber']", {"filterNumber"}},
        {"neither finds one", "//input[@id='nothing']", "//input[@id='none']", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids_at(xpath_either(c.primary, c.fallback)), c.found);
        EXPECT_EQ(ids_at(xpath_either(c.primary, c.fallback) + "/self::input"), c.found) << "a path can follow";
    }
}

TEST_P(LocatorFallbackTest, LocatorsAreTriedInOrder) {
    EXPECT_EQ(id_of(find_first_of(browser(), {"//input[@id='target-year']", "//input[@id='filterNumber']"})),
              "target-year");
    EXPECT_EQ(id_of(find_first_of(browser(), {"//input[@id='nothing']", "//input[@id='filterNumber']"})),
              "filterNumber");
    EXPECT_THROW(find_first_of(browser(), {"//input[@id='nothing']", "//input[@id='none']"}),
                 webdriver::NoSuchElementError);

    scale_clock(0.1);
    BrowserWait wait(browser(), 2);
    // the head is on the page but never shown: the next locator's element is clicked
    EXPECT_EQ(id_of(until_first_clickable(wait, {"//head", "//input[@id='filterNumber']"})), "filterNumber");
    EXPECT_THROW(until_first_clickable(wait, {"//head", "//input[@id='none']"}), webdriver::TimeoutError);
}

// The dropdown's trigger by the position of its icon, as the portal's pages are
// written: where a later markup draws that icon elsewhere, the trigger is found
// by its own class, and a click on either opens the list.
TEST_P(LocatorFallbackTest, ADropdownOpensThroughItsOwnStructureWhereThePositionalLocatorFindsNothing) {
    const auto host = xpath_filter_host("targetMonth");
    const auto positional = host + "/div/div[2]/span";
    const bool later_markup = GetParam() == fakes::PortalBuild::primeng17;
    EXPECT_EQ(browser().find_all(By::xpath(positional)).empty(), later_markup);

    BrowserWait wait(browser(), 5);
    klik_script(browser(), until_first_clickable(wait, dropdown_opener(positional, host)));
    EXPECT_NO_THROW(wait.until_visible(By::xpath("//li[contains(., 'Juli')]")));
}

INSTANTIATE_TEST_SUITE_P(Builds, LocatorFallbackTest, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::portal
