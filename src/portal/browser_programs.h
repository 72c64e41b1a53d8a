#pragma once
// Where the browser and its driver are taken from: the settings first, then the
// driver manager for the driver, then the program's folder, then PATH.

#include <filesystem>
#include <optional>

namespace pellum::portal {

// CHROMIUM_PATH, else "chromium" or "chrome" beside the program, else "chromium",
// "chromium-browser", "google-chrome" or "chrome" on PATH; none leaves the
// choice to the driver.
std::optional<std::filesystem::path> find_browser_program();

// The driver that fits the installed browser: CHROMEDRIVER_PATH, else the one the
// driver manager provisions for `browser` into the data folder. Throws when none
// can be provisioned (driver_manager::DriverManagerError).
std::filesystem::path provide_matching_driver(const std::filesystem::path& browser);
// "chromedriver" beside the program (its presence alone counts).
std::optional<std::filesystem::path> find_local_driver();
// "chromedriver" on PATH: the client's own lookup.
std::optional<std::filesystem::path> find_default_driver();

}  // namespace pellum::portal
