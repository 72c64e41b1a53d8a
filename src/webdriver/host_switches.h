#pragma once

#include <string>
#include <vector>

namespace pellum::webdriver {

// Switches the browser cannot start without on this machine: "--no-sandbox" when
// the program runs as root (Chromium refuses its sandbox to root); none otherwise.
std::vector<std::string> host_switches();

}  // namespace pellum::webdriver
