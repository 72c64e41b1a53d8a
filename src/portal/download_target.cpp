#include "portal/download_target.h"

#include <string>

namespace pellum::portal {

void arahkan_unduhan(BrowserSession& driver, const std::filesystem::path& folder) {
    const auto path = std::filesystem::absolute(folder).u8string();
    driver.execute_cdp("Browser.setDownloadBehavior",
                       {{"behavior", "allow"}, {"downloadPath", std::string(path.begin(), path.end())}});
}

}  // namespace pellum::portal
