/*
 * Asks the platform layer on each call, so no result is kept between calls.
 */
#include "webdriver/host_switches.h"

#include "platform/processes.h"

namespace pellum::webdriver {

std::vector<std::string> host_switches() {
    if (platform::runs_as_superuser()) return {"--no-sandbox"};
    return {};
}

}  // namespace pellum::webdriver
