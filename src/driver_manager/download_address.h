#pragma once
// Which addresses the driver manager fetches from. Internal to driver_manager.

#include <string_view>

namespace pellum::driver_manager {

// True for an https address; plain http only to this machine, and only while the
// index address itself is such a local address (a test's). Never throws.
bool is_allowed_driver_address(std::string_view url, std::string_view index_url);

}  // namespace pellum::driver_manager
