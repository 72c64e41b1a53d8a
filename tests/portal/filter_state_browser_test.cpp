// What a filter shows, read over every way the page may draw it.

#include <gtest/gtest.h>

#include "portal/filter_reading.h"
#include "portal/filter_state.h"
#include "portal/every_build.h"
#include "portal/filters.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

using nlohmann::json;

const char* kPeriod = "//*[@id='filterTaxInvoicePeriod']";

// Runs against each portal build. The markup part of the state changes how the page draws its
// filters, while the filters part sets what is chosen in them.
class FilterStateTest : public PortalBuildTest {
protected:
    void open_filters(const json& markup, const json& filters) {
        portal_.set_state({{"markup", markup}, {"filters", filters}});
        scale_clock(0.2);
        // The browser is started once per test; later calls set a new state and load the page
        // again.
        if (!browser_) start_browser();
        open("/fake/filters");
    }
    // Reads the filter afresh on each call, so the same expression can be checked before and after
    // the page changes.
    FilterShown single() { return baca_filter(browser(), xpath_filter_host("filterPeriod")); }
};

void expect_shown(const FilterShown& shown, bool readable, const std::string& text) {
    EXPECT_EQ(shown.readable, readable);
    EXPECT_EQ(shown.text, text);
}

// However the page draws a choice, the reading must give the same text. Without a choice it must
// give readable and empty, so that a placeholder is not mistaken for a value.
TEST_P(FilterStateTest, EveryMarkupReadsTheChoiceAndItsPlaceholderAsNoChoice) {
    struct Case {
        const char* name;
        json markup;
        const char* single_shown;  // what the single-month filter reads with "Juli" chosen
    };
    const Case cases[] = {
        {"plain", json::object(), "Juli"},
        {"editable: the label is an input holding the choice", {{"editable", true}}, "Juli"},
        {"ids through inputId, on the focus input", {{"input_id", true}}, "Juli"},
        {"chips", {{"chips", true}}, "Juli"},
        {"a label template beside an icon", {{"label_template", "text"}}, "Juli"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_filters(c.markup, {{"period", {"Maret", "Oktober"}}, {"single", "Juli"}});
        expect_shown(baca_filter(browser(), kPeriod), true, "Maret, Oktober");
        expect_shown(single(), true, c.single_shown);
        EXPECT_EQ(cocok_memuat(single(), "juli"), FilterMatch::sesuai);

        // Same markup with nothing chosen: the comparison then has to answer lain, a definite "not
        // this", and not tak_terbaca.
        open_filters(c.markup, {{"period", json::array()}, {"single", nullptr}});
        expect_shown(baca_filter(browser(), kPeriod), true, "");
        expect_shown(single(), true, "");
        EXPECT_EQ(cocok_memuat(single(), "Juli"), FilterMatch::lain);
    }
}

// With an icon as its label, the closed filter holds a choice but shows no text, so the reading
// must admit that it does not know.
TEST_P(FilterStateTest, ALabelDrawnWithoutTextIsNothingToReadUntilItsPanelMarksTheOption) {
    open_filters({{"label_template", "icon"}}, {{"single", "Juli"}});
    expect_shown(single(), false, "");
    EXPECT_EQ(cocok_memuat(single(), "Juli"), FilterMatch::tak_terbaca);

    // Opening the list puts the options into the page; the same reading then finds the chosen one
    // there and gives "Juli".
    browser().find(By::xpath(xpath_filter_host("filterPeriod") + "//div[contains(@class, 'p-dropdown-trigger')]")).click();
    BrowserWait wait(browser(), 5);
    // The panel opens with a delay, so reading straight after the click could still find no
    // option.
    tunggu_panel_terbuka(wait);
    expect_shown(single(), true, "Juli");
}

TEST_P(FilterStateTest, FieldsGiveTheirValueAndWhatIsNotThereIsNothingToRead) {
    // The year is set as a number but read as the text "2025". With input_id on, the dropdown's id
    // sits on its inner input, which is why target-month is read as well as targetMonth.
    open_filters({{"input_id", true}}, {{"target_year", 2025}, {"target_month", "Mei"}});
    expect_shown(baca_filter(browser(), "//*[@id='target-year']"), true, "2025");
    expect_shown(baca_filter(browser(), "//*[@id='targetMonth']"), true, "Mei");
    // The dropdown's focus input carries the id: its label is read, not the input.
    expect_shown(baca_filter(browser(), "//*[@id='target-month']"), true, "Mei");
    // An id that is not on the page gives an unreadable result, not an exception.
    expect_shown(baca_filter(browser(), "//*[@id='noSuchFilter']"), false, "");
}

INSTANTIATE_TEST_SUITE_P(Builds, FilterStateTest, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::portal
