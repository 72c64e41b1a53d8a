#pragma once
// The switches and download preferences of the two browser start-ups, in the
// order they are added. What this machine or a test run adds comes after them
// (browser_extras.h) and is never part of these lists.

#include <string>
#include <vector>

#include "webdriver/chrome_options.h"

namespace pellum::portal {

// For the crediting and pre-populated download missions (setup_browser).
webdriver::ChromeOptions mission_browser_options();
// For the PDF download missions (setup_browser_pdf): no "--disable-dev-shm-usage",
// no "safebrowsing.enabled".
webdriver::ChromeOptions pdf_browser_options();

// Switches added after the lists: the machine's own (host_switches), then those of
// a test run. Production has no test-run switches.
std::vector<std::string> extra_browser_switches();
// Tests set the switches of their run here (headless, own profile, ...), before
// any browser starts.
void set_test_run_switches(std::vector<std::string> switches);

}  // namespace pellum::portal
