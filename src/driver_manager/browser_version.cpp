/*
 * Finds the browser's version from the system's record first, then from the program's own output,
 * and throws when neither yields one.
 */
#include "driver_manager/browser_version.h"

#include "driver_manager/driver_manager_error.h"
#include "platform/browser_record.h"
#include "webdriver/program_lookup.h"

namespace pellum::driver_manager {

Version installed_browser_version(const std::filesystem::path& browser) {
    // A record that exists but contains no recognisable version does not end the search; the
    // program is asked next.
    if (const auto recorded = platform::recorded_browser_version())
        if (const auto version = find_version(*recorded)) return *version;
    // An empty path means there is no program to run.
    if (!browser.empty())
        if (const auto printed = webdriver::browser_version_output(browser))
            if (const auto version = find_version(*printed)) return *version;
    throw DriverManagerError("the installed browser's version could not be found" +
                             (browser.empty() ? std::string(" (no browser program)") : " from " + browser.string()));
}

}  // namespace pellum::driver_manager
