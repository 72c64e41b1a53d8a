/*
 * Asks the browser by script which dropdown and multi-choice panels are drawn, and acts on the
 * answer. The two waits poll until it suits them, while the closing helper looks again after each
 * attempt, so its result comes from the page and not from a click having gone through. Nothing is
 * remembered between calls.
 */
#include "portal/filter_reading.h"

#include "webdriver/keys.h"

namespace pellum::portal {

namespace {

// A panel under display none has no client rectangles and is not counted; one still fading out has
// them and is.
constexpr const char* kOpenPanels = R"(
    return Array.from(document.querySelectorAll('.p-dropdown-panel, .p-multiselect-panel'))
      .filter(function (p) { return p.getClientRects().length > 0; }).length;)";

int open_panels(BrowserSession& driver) { return driver.execute(kOpenPanels).get<int>(); }

}  // namespace

void tunggu_panel_terbuka(BrowserWait& wait) {
    wait.until(
        [](BrowserSession& driver) {
            return driver
                .execute(R"(
                    const panels = Array.from(document.querySelectorAll('.p-dropdown-panel, .p-multiselect-panel'))
                      .filter(function (p) { return p.getClientRects().length > 0; });
                    return panels.length > 0 && !panels.some(function (p) {
                      return p.closest('.ng-animating') || p.classList.contains('ng-animating');
                    });)")
                .get<bool>();
        },
        "an opened panel to settle");
}

void tunggu_panel_tertutup(BrowserWait& wait) {
    wait.until([](BrowserSession& driver) { return open_panels(driver) == 0; }, "the open panels to close");
}

bool tutup_panel_overlay(BrowserSession& driver) {
    if (open_panels(driver) == 0) return true;
    // Focus can be on no element or vanish meanwhile; a failed Escape is passed over because the
    // body click follows.
    try {
        const auto focused = driver.execute("return document.activeElement;");
        if (driver.is_element(focused)) driver.element(focused).send_keys(webdriver::keys::ESCAPE);
    } catch (const std::exception&) {
    }
    if (open_panels(driver) == 0) return true;
    // The components close a panel on a click outside it; a script click lands on
    // the body itself, never on a control that happens to lie in its middle.
    klik_script(driver, driver.find(By::xpath("//body")));
    return open_panels(driver) == 0;
}

}  // namespace pellum::portal
