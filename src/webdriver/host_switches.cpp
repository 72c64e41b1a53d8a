#include "webdriver/host_switches.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace pellum::webdriver {

std::vector<std::string> host_switches() {
#ifndef _WIN32
    if (::geteuid() == 0) return {"--no-sandbox"};
#endif
    return {};
}

}  // namespace pellum::webdriver
