/*
 * Drives a real input on a test page to check two ways of entering a value: typing with retries
 * and a Tab, and injection by script. The page reports its events to portal_, so the tests can
 * check the final value and also how it got there. Waits run on a clock scaled to a tenth, while
 * the page's own timers are given in real milliseconds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "portal/value_entry.h"
#include "portal_fixture.h"
#include "webdriver/errors.h"

namespace pellum::portal {
namespace {

class ValueEntryTest : public PortalTest {
protected:
    ValueEntryTest() {
        scale_clock(0.1);
        start_browser();
    }
    // Keeps the order in which the page reported the events. An event without an id is read as
    // null and so matches no element.
    std::vector<std::string> event_types_of(const std::string& id) {
        std::vector<std::string> out;
        for (const auto& e : portal_.events())
            if (e.value("id", nlohmann::json()) == id) out.push_back(e["type"]);
        return out;
    }
};

TEST_F(ValueEntryTest, APrefilledInputEndsWithOnlyTheNewValueAndTabMovesOn) {
    open("/fake/form");
    BrowserWait wait(browser(), 5);
    isi_nomor_manual_aman(browser(), wait, "//input[@id='entry']", 2025);
    EXPECT_EQ(browser().find(By::id("entry")).property("value"), "2025");
    // Focus on the next field is the evidence that Tab was sent after the value.
    EXPECT_EQ(browser().execute("return document.activeElement.id;"), "next");
}

TEST_F(ValueEntryTest, AnInputNotYetClickableIsTypedIntoOnTheNextTry) {
    // The input opens at 700 ms, after the first try has ended at 0.5 s but within the second.
    portal_.set_state({{"form", {{"enable_after_ms", 700}}}});
    open("/fake/form");
    BrowserWait wait(browser(), 5);  // 0.5 s real: the first try times out
    isi_nomor_manual_aman(browser(), wait, "//input[@id='entry']", "010.000-25.00000001");
    EXPECT_EQ(browser().find(By::id("entry")).property("value"), "010.000-25.00000001");
    EXPECT_EQ(portal_.events("enabled").size(), 1u);
    // Typed once: a single change of the field.
    const auto seen = event_types_of("entry");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "change"), 1);
}

TEST_F(ValueEntryTest, AnInputThatNeverShowsIsGivenUpSilently) {
    open("/fake/form");
    BrowserWait wait(browser(), 2);
    EXPECT_NO_THROW(isi_nomor_manual_aman(browser(), wait, "//input[@id='absent']", "x"));
}

TEST_F(ValueEntryTest, InjectValueFiresInputChangeAndBlurInOrder) {
    open("/fake/form");
    auto entry = browser().find(By::id("entry"));
    // Drops what loading and finding the field may have reported, so the list below holds the
    // injection's events alone.
    portal_.clear_events();
    inject_value(browser(), entry, "2024");
    std::vector<std::string> fired;
    for (const auto& e : portal_.events()) {
        if (e.value("id", nlohmann::json()) != "entry") continue;
        fired.push_back(e["type"]);
        EXPECT_EQ(e["value"], "2024");
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"input", "change", "blur"}));
}

TEST_F(ValueEntryTest, InjectValueOnAStaleElementFails) {
    open("/fake/form");
    auto entry = browser().find(By::id("entry"));
    // The handle taken above now points to a node that has left the document.
    browser().execute("document.getElementById('entry').remove();");
    EXPECT_THROW(inject_value(browser(), entry, "2024"), webdriver::StaleElementError);
}

}  // namespace
}  // namespace pellum::portal
