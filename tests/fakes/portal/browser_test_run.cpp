/*
 * Builds the switch list for a headless test browser and takes the paths of browser and driver
 * from the environment, with fixed fallbacks.
 */
#include "portal/browser_test_run.h"

#include <cstdlib>

namespace pellum::fakes {
namespace {

std::filesystem::path from_env_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so the fallback applies then too.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

}  // namespace

std::vector<std::string> browser_test_switches(const std::filesystem::path& profile_folder) {
    // The profile folder is only written into the switch; nothing here creates it.
    return {"--headless=new",
            "--user-data-dir=" + profile_folder.string(),
            "--window-size=1280,900",
            "--disable-background-networking",
            "--disable-component-update",
            "--no-first-run",
            "--disable-sync",
            "--disable-quic"};
}

std::filesystem::path test_chromium() { return from_env_or("PELLUM_CHROMIUM", "/usr/bin/chromium"); }

std::filesystem::path test_chromedriver() { return from_env_or("PELLUM_CHROMEDRIVER", "/usr/bin/chromedriver"); }

}  // namespace pellum::fakes
