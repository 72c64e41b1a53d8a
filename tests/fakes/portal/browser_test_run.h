#pragma once
// What a test run adds to the browser's switches, kept apart from the program's
// own: no window, a profile folder of the test's own, and nothing that would
// reach out to the network on its own (the test machine has none).

#include <filesystem>
#include <string>
#include <vector>

namespace pellum::fakes {

std::vector<std::string> browser_test_switches(const std::filesystem::path& profile_folder);

// The browser and driver of the test machine (PELLUM_CHROMIUM / PELLUM_CHROMEDRIVER
// when set, else Debian's).
std::filesystem::path test_chromium();
std::filesystem::path test_chromedriver();

}  // namespace pellum::fakes
