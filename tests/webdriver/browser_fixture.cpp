/*
 * Starts a chromedriver and a browser session for each test and drops the session afterwards.
 * Options combine the host's switches with the test ones, which depend on the profile folder.
 */
#include "browser_fixture.h"

#include "portal/browser_test_run.h"
#include "webdriver/host_switches.h"

namespace pellum::webdriver {

ChromeOptions test_options(const std::filesystem::path& profile) {
    ChromeOptions options;
    options.binary = fakes::test_chromium();
    for (auto& s : host_switches()) options.add_argument(s);
    for (auto& s : fakes::browser_test_switches(profile)) options.add_argument(s);
    return options;
}

void BrowserTest::SetUp() {
    auto driver = DriverProcess::start(fakes::test_chromedriver());
    // Read before the move below, which leaves driver empty.
    driver_pid_ = driver->pid();
    session_.emplace(Session::start(std::move(driver), test_options(profile_.path())));
}

void BrowserTest::TearDown() { session_.reset(); }

void BrowserTest::show(const std::string& html) {
    browser().get(portal_.url("/fake/blank"));
    // Passed as a script argument, so quotes in html need no escaping.
    browser().execute("document.getElementById('app').innerHTML = arguments[0];", {html});
}

}  // namespace pellum::webdriver
