#pragma once
// What the two libcurl paths of the platform layer share.

#include <curl/curl.h>

#include <string>
#include <string_view>

namespace pellum::platform {

// Verification on, against the system's anchors (the built-in bundle when there are none).
void apply_system_anchors(CURL* curl);

// "scheme://host:port" of an address, for texts: no user, path or query.
std::string address_for_text(std::string_view url);

// The host of an address, without user, port and brackets; empty when it has none.
std::string host_of(std::string_view url);

}  // namespace pellum::platform
