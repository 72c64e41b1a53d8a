/*
 * Checks the waits that stand between opening a page and reading it: loading overlay gone, table
 * rows visible, detail number filled, list controls clickable. Each test sets the page's delays or
 * content through portal_ before open, or alters the loaded page by script, and then calls one
 * wait. Answers are checked together with elapsed time where returning early or waiting twice
 * would otherwise go unnoticed. Tests that must run into a time-out scale the clock, so that 5 s
 * cost about 0.5 s.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "portal/waits.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Numbers the rows from 1, so the first cell differs from row to row: rows(2) ends in 1 and 2. The
// other cells are the same throughout.
nlohmann::json rows(int count) {
    auto out = nlohmann::json::array();
    for (int i = 1; i <= count; ++i)
        out.push_back({"0400250000000000" + std::to_string(i), "01-01-2025", "0123456789012345", "PT A", "APPROVED"});
    return out;
}

class WaitsTest : public PortalTest {
protected:
    WaitsTest() { start_browser(); }
};

TEST_F(WaitsTest, AnOverlayRemovedAfter600msEndsTheWaitThen) {
    portal_.set_state({{"table", {{"rows", rows(3)}}}, {"slow", {{"list_ms", 600}}}});
    open("/fake/list");
    BrowserWait wait(browser(), 10);
    const auto start = Clock::now();
    tunggu_loading_hilang(wait);
    const double seconds = seconds_since(start);
    EXPECT_LT(seconds, 1.6);  // gone at 600 ms, seen at the next 0.5 s poll
    EXPECT_TRUE(browser().find_all(By::css(".p-datatable-loading-overlay")).empty());
}

TEST_F(WaitsTest, AnOverlayThatStaysCostsOneTimeOutOnly) {
    scale_clock(0.1);
    portal_.set_state({{"table", {{"overlay_stays", true}}}});
    open("/fake/list");
    BrowserWait wait(browser(), 5);
    const auto start = Clock::now();
    tunggu_loading_hilang(wait);
    const double seconds = seconds_since(start);
    // The two bounds bracket one time-out of 0.5 s real time. Less would mean the wait gave up
    // early, and a second time-out would bring it to 1.0 s.
    EXPECT_GT(seconds, 0.45);
    EXPECT_LT(seconds, 0.9);  // not twice the time-out
}

TEST_F(WaitsTest, ANoDataRowAnswersFalseAtOnce) {
    open("/fake/list");
    BrowserWait wait(browser(), 30);
    const auto start = Clock::now();
    EXPECT_FALSE(tunggu_tabel_siap(browser(), wait));
    // With 30 s allowed on an unscaled clock, an answer within a second can only come from seeing
    // the no-data row, not from running out of time.
    EXPECT_LT(seconds_since(start), 1.0);
}

TEST_F(WaitsTest, TableRowsAfterLoadingAnswerTrue) {
    portal_.set_state({{"table", {{"rows", rows(2)}}}, {"slow", {{"list_ms", 300}}}});
    open("/fake/list");
    BrowserWait wait(browser(), 10);
    EXPECT_TRUE(tunggu_tabel_siap(browser(), wait));
}

TEST_F(WaitsTest, AHiddenNoDataRowStillWaitsForRows) {
    portal_.set_state({{"table", {{"rows", rows(2)}}}});
    open("/fake/list");
    // Swaps the real rows for an invisible no-data row and puts them back after 700 ms. A check
    // that looked for the text without asking whether it is visible would answer false here.
    browser().execute(R"(
        const tbody = document.querySelector('tbody');
        const rows = Array.from(tbody.children);
        rows.forEach(r => r.remove());
        const empty = document.createElement('tr');
        empty.innerHTML = '<td>Tidak ada data</td>';
        empty.style.display = 'none';
        tbody.append(empty);
        setTimeout(() => tbody.replaceChildren(...rows), 700);)");
    BrowserWait wait(browser(), 10);
    EXPECT_TRUE(tunggu_tabel_siap(browser(), wait));
}

TEST_F(WaitsTest, NoVisibleRowWithinTheTimeOutAnswersFalse) {
    scale_clock(0.1);
    open("/fake/list");
    // With neither data rows nor a no-data row left, nothing can end the wait early and the
    // time-out decides.
    browser().execute("document.querySelector('tbody').replaceChildren();");
    BrowserWait wait(browser(), 5);
    EXPECT_FALSE(tunggu_tabel_siap(browser(), wait));
}

TEST_F(WaitsTest, ADetailNumberFilledLateIsWaitedFor) {
    // The field exists before its number does, so finding the element is not enough; the wait has
    // to look at its value until 1200 ms have passed.
    portal_.set_state({{"slow", {{"detail_ms", 1200}}}});
    open("/fake/detail");
    BrowserWait wait(browser(), 10);
    EXPECT_TRUE(tunggu_detail_siap(browser(), wait, R"(//*[@id="TaxInvoiceNumber"])"));
}

TEST_F(WaitsTest, ADetailNumberOfBlanksOnlyIsNotReady) {
    scale_clock(0.1);
    // Three blanks are a non-empty string, so this passes only if the value is trimmed before it
    // is judged.
    portal_.set_state({{"detail", {{"number", "   "}, {"field_id", "DocumentNumber"}}}});
    open("/fake/detail");
    BrowserWait wait(browser(), 5);
    EXPECT_FALSE(tunggu_detail_siap(browser(), wait, R"(//*[@id="DocumentNumber"])"));
}

TEST_F(WaitsTest, ADetailFieldWithoutValueEndsTheWaitAtOnce) {
    open("/fake/detail");
    BrowserWait wait(browser(), 30);
    const auto start = Clock::now();
    // A heading is found but has no value property, and waiting longer could not give it one.
    // Hence the answer is expected at once and not after 30 s.
    EXPECT_FALSE(tunggu_detail_siap(browser(), wait, "//h2"));
    EXPECT_LT(seconds_since(start), 1.0);
}

TEST_F(WaitsTest, DataReadyHandsBothControlsOver) {
    portal_.set_state({{"table", {{"rows", rows(3)}}}, {"slow", {{"list_ms", 300}}}});
    open("/fake/list");
    BrowserWait wait(browser(), 5);
    const auto controls = tunggu_data_siap(wait);
    // The controls are dereferenced below, so the test must stop here if there are none.
    ASSERT_TRUE(controls);
    // Clicking both and counting the page's events shows that the two handles are not swapped.
    klik_script(browser(), controls->select_all);
    klik_script(browser(), controls->export_excel);
    EXPECT_EQ(portal_.events("select-all").size(), 1u);
    EXPECT_EQ(portal_.events("export").size(), 1u);
    EXPECT_TRUE(logged("ERR").empty());
}

TEST_F(WaitsTest, AHiddenHeaderCheckBoxGivesNoneAndOneErrLine) {
    scale_clock(0.1);
    portal_.set_state({{"table", {{"rows", rows(3)}, {"header_checkbox", {{"hidden", true}}}}}});
    open("/fake/list");
    BrowserWait wait(browser(), 5);
    EXPECT_FALSE(tunggu_data_siap(wait));
    const auto errors = logged("ERR");
    ASSERT_EQ(errors.size(), 1u);
    // The text names the 5 s asked for, not the 0.5 s that really passed, so scaling the clock
    // does not leak into the log.
    EXPECT_EQ(errors[0],
              "Tabel belum siap: timeout: waited 5 s for element to be clickable "
              "xpath //thead//div[contains(@class, 'p-checkbox-box')]");
}

}  // namespace
}  // namespace pellum::portal
