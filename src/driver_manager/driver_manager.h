#pragma once
// Provisions the ChromeDriver that matches the installed browser. A kept driver of
// the browser's major version is used without a network call; otherwise the
// versions index names the driver of the browser's build, its zip is downloaded
// through the program's transport and unpacked into the cache, and the driver is
// used once its own `--version` shows the browser's major version. Every fetch
// is held to a size and the whole provisioning to a few minutes; instances that
// start at once share one download.
//
//     const auto driver = driver_manager::install_matching_driver(
//         {settings.CHROMEDRIVER_INDEX_URL, settings.APP_DATA_DIR / "chromedriver", browser_program});
//     start_the_browser_with(driver);

#include <filesystem>
#include <string>

#include "driver_manager/driver_manager_error.h"

namespace pellum::driver_manager {

struct DriverManagerRequest {
    std::string index_url;               // the versions index
    std::filesystem::path cache_folder;  // kept drivers, one folder per version
    std::filesystem::path browser;       // asked for its version where the system keeps no record
};

// The path of a driver program whose major version is the browser's. Throws
// DriverManagerError for every failure, a network one included.
std::filesystem::path install_matching_driver(const DriverManagerRequest& request);

}  // namespace pellum::driver_manager
