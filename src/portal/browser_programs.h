#pragma once
// Where the browser and its driver are taken from: the settings first, then the
// program's folder, then PATH.

#include <filesystem>
#include <optional>

namespace pellum::portal {

// CHROMIUM_PATH, else "chromium" or "chrome" beside the program, else "chromium",
// "chromium-browser", "google-chrome" or "chrome" on PATH; none leaves the
// choice to the driver.
std::optional<std::filesystem::path> find_browser_program();

// The driver that fits the installed browser: CHROMEDRIVER_PATH, else the one
// on PATH (the browser package's own).
std::optional<std::filesystem::path> find_provided_driver();
// "chromedriver" beside the program (its presence alone counts).
std::optional<std::filesystem::path> find_local_driver();
// "chromedriver" on PATH: the client's own lookup.
std::optional<std::filesystem::path> find_default_driver();

}  // namespace pellum::portal
