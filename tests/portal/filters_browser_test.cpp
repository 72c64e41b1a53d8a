/*
 * Drives the filter helpers in a real browser against the fake portal's filter page, once per
 * portal build. A test sets the starting choices in the portal's state, calls a helper and then
 * reads the result from the page itself or from the events the page reported. open_filters has to
 * come first, because it starts the browser, loads the page and creates the wait that the helpers
 * are given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "portal/filters.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

using nlohmann::json;
// Matches the label in Indonesian or in English, so the same path works for either language of the
// form.
const char* kLabelMonth = "//label[contains(., 'Masa Pajak Dikreditkan')or contains(., 'Period Credit/Uncredit')]";
const char* kLabelYear = "//label[contains(., 'Tahun Pajak Dikreditkan')or contains(., 'Year Credit/uncredit')]";

class FiltersTest : public PortalBuildTest {
protected:
    void open_filters(const json& filters) {
        portal_.set_state({{"filters", filters}});
        // No faster: a pause must still outlast the panels' opening animation.
        scale_clock(0.2);
        if (!browser_) start_browser();
        open("/fake/filters");
        // Drops what was recorded while the page loaded, so that clears() counts just the clicks
        // made after this point.
        portal_.clear_events();
        // Made anew on each opening, with a limit of 5 seconds; wait_ is empty until then.
        wait_.emplace(browser(), 5);
    }
    // What a filter shows: the months ticked (a multiselect) or the month chosen
    // (a dropdown; null while it shows its placeholder).
    json value_of(const std::string& id) {
        // Reads the label from the page directly, not through the helpers under test. A
        // multiselect gives a list, so "Januari, Februari" becomes two entries; a dropdown gives
        // one text.
        return browser().execute(R"(
            const host = document.getElementById(arguments[0]);
            const multi = host.querySelector('.p-multiselect');
            const label = host.querySelector('.p-multiselect-label, .p-dropdown-label');
            if (label.classList.contains('p-placeholder')) return multi ? [] : null;
            const text = label.textContent.trim();
            return multi ? text.split(', ') : text;)",
                                 {id});
    }
    json period() { return value_of("filterTaxInvoicePeriod"); }
    // An overlay panel goes once its closing animation ends.
    bool panel_open() {
        // Looks again every 50 ms for up to 2 seconds, so a panel that is still closing is not
        // reported as open. True means it was there even after the deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!browser().find_all(By::css(".p-multiselect-panel, .p-dropdown-panel")).empty()) {
            if (std::chrono::steady_clock::now() > deadline) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::size_t clears() {
        std::size_t n = 0;
        // Adds 1 for each click whose target carries the clear button's class, since the
        // comparison yields a bool.
        for (const auto& e : portal_.events("click"))
            n += e.value("classes", "").find("p-column-filter-clear-button") != std::string::npos;
        return n;
    }

    std::optional<BrowserWait> wait_;
};

// Despite its name, force_select_all_months leaves no month ticked. That empty start matters
// because ticking is a toggle, and months left over would stay in the filter.
TEST_P(FiltersTest, ClearingThenTickingTwoMonthsLeavesExactlyThoseTwo) {
    open_filters({{"period", {"Maret", "Oktober"}}});
    force_select_all_months(browser(), *wait_, "filterTaxInvoicePeriod");
    EXPECT_EQ(period(), json::array());
    atur_filter_masa_download(browser(), *wait_, "filterTaxInvoicePeriod", {"Januari", "Februari"});
    EXPECT_EQ(period(), json({"Januari", "Februari"}));
    EXPECT_FALSE(panel_open());
}

// With nothing ticked there is nothing to clear, so the helper must finish without a click on the
// clear button.
TEST_P(FiltersTest, AHiddenClearButtonIsLeftAlone) {
    open_filters({{"period", json::array()}});
    force_select_all_months(browser(), *wait_, "filterTaxInvoicePeriod");
    EXPECT_EQ(clears(), 0u);
    EXPECT_EQ(period(), json::array());
}

// Months are clicked, not set: one that is already ticked gets unticked. From Januari, asking for
// Januari and Maret leaves just Maret, so callers need to clear the filter first.
TEST_P(FiltersTest, TickingSkipsWhatTheListDoesNotOfferAndTogglesWhatIsTicked) {
    struct Case {
        const char* name;
        json before;
        std::vector<std::string> months;
        json after;
    };
    const Case cases[] = {
        {"a month the list lacks", json::array(), {"Bulan13", "Mei"}, {"Mei"}},
        {"an already ticked month is unticked", {"Januari"}, {"Januari", "Maret"}, {"Maret"}},
        {"an empty month matches no item", json::array(), {""}, json::array()},
        {"quotes in a month stay text", json::array(), {"Ju'ni", "Ju\"l'i", "Juni"}, {"Juni"}},
        {"no months: the list opens and closes", {"April"}, {}, {"April"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_filters({{"period", c.before}});
        atur_filter_masa_download(browser(), *wait_, "filterTaxInvoicePeriod", c.months);
        EXPECT_EQ(period(), c.after);
        // The list has to be closed again even when no month was ticked, or it would cover the
        // page for the next step.
        EXPECT_FALSE(panel_open());
    }
}

// An unknown filter id must neither throw nor disturb another filter: Mei is still ticked after
// all three helpers have run.
TEST_P(FiltersTest, AFilterThatCannotBeOpenedIsLeftQuietly) {
    open_filters({{"period", {"Mei"}}});
    atur_filter_masa_download(browser(), *wait_, "noSuchFilter", {"Juni"});
    pilih_satu_bulan_spesifik(browser(), *wait_, "noSuchFilter", "Juni");
    force_select_all_months(browser(), *wait_, "noSuchFilter");
    EXPECT_EQ(period(), json({"Mei"}));
}

TEST_P(FiltersTest, OneMonthIsPickedAfterTheReset) {
    open_filters({{"single", "Maret"}});
    pilih_satu_bulan_spesifik(browser(), *wait_, "filterPeriod", "Juli");
    EXPECT_EQ(value_of("filterPeriod"), "Juli");
    // The one click on the clear button shows that the old choice was reset before Juli was
    // picked.
    EXPECT_EQ(clears(), 1u);

    // "nan" (an empty workbook cell) names no month: the filter is only reset.
    pilih_satu_bulan_spesifik(browser(), *wait_, "filterPeriod", "nan");
    EXPECT_TRUE(value_of("filterPeriod").is_null());
    EXPECT_EQ(clears(), 2u);

    // options that arrive late are waited for
    open_filters({{"single", nullptr}, {"options_after_ms", 100}});
    pilih_satu_bulan_spesifik(browser(), *wait_, "filterPeriod", "Desember");
    EXPECT_EQ(value_of("filterPeriod"), "Desember");
}

// Here the fields are found through their label text. The month is a dropdown; the year is an
// input, and its helper takes a number as well as text.
TEST_P(FiltersTest, LabelledPeriodAndYearOfTheDetailForm) {
    open_filters({{"target_month", "Januari"}, {"target_year", "2025"}});
    ubah_masa_label(browser(), *wait_, kLabelMonth, "Juli");
    EXPECT_EQ(value_of("targetMonth"), "Juli");
    ubah_tahun_label(browser(), *wait_, kLabelYear, 2027);
    EXPECT_EQ(browser().find(By::id("target-year")).property("value"), "2027");
    bool changed = false;
    // A value set by script alone fires no change event, so finding one with the new year shows
    // that the page was told about the edit.
    for (const auto& e : portal_.events("change")) changed |= e.value("id", "") == "target-year" && e.value("value", "") == "2027";
    EXPECT_TRUE(changed);

    // No label matches this path, so both helpers must return quietly and leave Juli and 2027 as
    // they were.
    ubah_masa_label(browser(), *wait_, "//label[contains(., 'Tidak Ada')]", "Juni");
    ubah_tahun_label(browser(), *wait_, "//label[contains(., 'Tidak Ada')]", "2030");
    EXPECT_EQ(value_of("targetMonth"), "Juli");
    EXPECT_EQ(browser().find(By::id("target-year")).property("value"), "2027");
}

TEST_P(FiltersTest, PaginatorToTenRows) {
    // Reads the paginator's label from the page, so the returned flag is checked against what is
    // really shown.
    auto rows = [&] {
        return browser().execute("return document.querySelector('p-paginator .p-dropdown-label').textContent.trim();");
    };
    open_filters({{"rows_per_page", 5}});
    EXPECT_TRUE(set_paginasi_10(browser(), *wait_));
    EXPECT_EQ(rows(), "10");

    open_filters({{"rows_per_page", 100}});  // shows "100", which holds "10"
    EXPECT_TRUE(set_paginasi_10(browser(), *wait_));
    EXPECT_EQ(rows(), "100");

    open_filters({{"rows_per_page", nullptr}});
    // Here the helper has to report false instead of throwing, so a caller can tell that the page
    // size was not set.
    EXPECT_FALSE(set_paginasi_10(browser(), *wait_));
}

// Repeats the tests for each portal build, with the build's name in the test name so that a
// failure shows which one it concerns.
INSTANTIATE_TEST_SUITE_P(Builds, FiltersTest, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::portal
