#pragma once
// One Indonesian sentence for a network failure: the likely office-network cause
// (TLS inspection, proxy, DNS, firewall), a remedy, and the start of the technical text.

#include <exception>
#include <string>
#include <string_view>

namespace pellum::net {

// `exc` may be null (no failure object). Never throws.
std::string format_network_error(const std::exception* exc, std::string_view target_host);

// Same, for the service's API host.
std::string format_network_error(const std::exception* exc);

// Same, for a failure known only by its text.
std::string format_network_error_text(std::string_view failure_text, std::string_view target_host);

}  // namespace pellum::net
