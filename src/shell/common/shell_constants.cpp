/*
 * Builds the version and the download address from the settings and service endpoints at each
 * call, so nothing is cached here.
 */
#include "shell/common/shell_constants.h"

#include "config/settings.h"
#include "net/service_endpoints.h"

namespace pellum::shell {

std::string VERSION() {
    const auto& version = config::settings().APP_VERSION;
    return version.empty() ? std::string("26.12.0") : version;
}

std::string UPDATE_DOWNLOAD_PAGE_URL() { return "https://" + net::service_endpoints().SERVICE_DOMAIN + "/downloads.html"; }

}  // namespace pellum::shell
