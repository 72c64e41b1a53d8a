#pragma once
// The installed browser's version, found without opening a browser window.
// Internal to driver_manager.

#include <filesystem>

#include "driver_manager/version.h"

namespace pellum::driver_manager {

// The system's record of the browser's version (the Windows registry), else what
// `browser --version` prints. Throws DriverManagerError when neither tells.
Version installed_browser_version(const std::filesystem::path& browser);

}  // namespace pellum::driver_manager
