#pragma once
// The versions index: builds keyed by MAJOR.MINOR.BUILD, each with its full
// "version" and "downloads" {"chromedriver": [{"platform", "url"}]}.
// Internal to driver_manager.

#include <string>
#include <string_view>

#include "driver_manager/version.h"

namespace pellum::driver_manager {

struct DriverDownload {
    Version version;  // the driver's full version
    std::string url;  // its archive
};

// The driver of `browser`'s build for `platform` ("linux64", "win64", "win32").
// Throws DriverManagerError when the index is not such JSON, has no entry for the
// build or platform, or its entry's version is not a plain version.
DriverDownload find_driver_download(std::string_view index_json, const Version& browser, std::string_view platform);

}  // namespace pellum::driver_manager
