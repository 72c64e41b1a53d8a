/*
 * Builds the option sets for the two kinds of browser start from one shared function, with a flag
 * for the entries in which they differ. Switches of the machine and of a test run are kept apart
 * from those sets and handed out by a separate call. The test-run switches are process-wide state
 * behind a mutex, so they must be set before the start that is to use them.
 */
#include "portal/browser_options.h"

#include <mutex>

#include "config/settings.h"
#include "webdriver/host_switches.h"

namespace pellum::portal {
namespace {

struct TestRun {
    std::mutex mutex;
    std::vector<std::string> switches;
};

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
TestRun& test_run() {
    static TestRun run;
    return run;
}

webdriver::ChromeOptions download_options(bool for_missions) {
    webdriver::ChromeOptions o;
    o.add_argument("--disable-http2");
    o.add_argument("--disable-gpu");
    if (for_missions) o.add_argument("--disable-dev-shm-usage");
    o.add_argument("--start-maximized");

    o.set_pref("download.default_directory", config::settings().FOLDER_DOWNLOAD.string());
    o.set_pref("download.prompt_for_download", false);
    o.set_pref("download.directory_upgrade", true);
    // Makes Chrome download a PDF rather than open it in its own viewer.
    o.set_pref("plugins.always_open_pdf_externally", true);
    o.set_pref("profile.default_content_settings.popups", 0);
    if (for_missions) o.set_pref("safebrowsing.enabled", true);
    o.set_pref("profile.default_content_setting_values.automatic_downloads", 1);
    return o;
}

}  // namespace

webdriver::ChromeOptions mission_browser_options() { return download_options(true); }

webdriver::ChromeOptions pdf_browser_options() { return download_options(false); }

std::vector<std::string> extra_browser_switches() {
    auto switches = webdriver::host_switches();
    std::lock_guard lock(test_run().mutex);
    switches.insert(switches.end(), test_run().switches.begin(), test_run().switches.end());
    return switches;
}

void set_test_run_switches(std::vector<std::string> switches) {
    std::lock_guard lock(test_run().mutex);
    // Replaces the earlier list instead of adding to it; an empty vector clears it.
    test_run().switches = std::move(switches);
}

}  // namespace pellum::portal
