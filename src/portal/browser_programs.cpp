/*
 * Looks up the paths of the browser and of chromedriver, without starting either. A configured
 * path ends a lookup at once and is returned without a check that the file exists. The driver
 * lookups are separate functions, so the caller decides in which order to try them.
 */
#include "portal/browser_programs.h"

#include "config/app_path.h"
#include "config/settings.h"
#include "driver_manager/driver_manager.h"
#include "webdriver/program_lookup.h"

namespace pellum::portal {
namespace {

// An empty path in the settings means "not set" and becomes nullopt, which lets callers fall
// through to the next source.
std::optional<std::filesystem::path> setting(const std::filesystem::path& value) {
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::filesystem::path> find_browser_program() {
    if (auto configured = setting(config::settings().CHROMIUM_PATH)) return configured;
    // The order of names is the order of preference: with both beside the program, "chromium" wins
    // over "chrome".
    for (auto name : {"chromium", "chrome"})
        if (auto local = webdriver::find_in_folder(config::get_app_path(), name)) return local;
    for (auto name : {"chromium", "chromium-browser", "google-chrome", "chrome"})
        if (auto found = webdriver::find_on_path(name)) return found;
    return std::nullopt;
}

std::filesystem::path provide_matching_driver(const std::filesystem::path& browser) {
    const auto& s = config::settings();
    // Returning here keeps the driver manager out of it, so a configured driver is used whatever
    // `browser` is.
    if (auto configured = setting(s.CHROMEDRIVER_PATH)) return *configured;
    return driver_manager::install_matching_driver({s.CHROMEDRIVER_INDEX_URL, s.APP_DATA_DIR / "chromedriver", browser});
}

std::optional<std::filesystem::path> find_local_driver() {
    return webdriver::find_in_folder(config::get_app_path(), "chromedriver");
}

std::optional<std::filesystem::path> find_default_driver() { return webdriver::find_on_path("chromedriver"); }

}  // namespace pellum::portal
