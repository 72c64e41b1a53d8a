#pragma once
// Whether an installer link points to one of the publisher's own hosts.

#include <string_view>

namespace pellum::net {

// True only for an https address whose host is an entry of ALLOWED_DRAVO_DOMAINS
// or a subdomain of one. The host is the one libcurl will connect to, so user-info
// ("https://api.dravo.id@elsewhere/") cannot borrow a trusted name. Never throws.
bool is_trusted_update_url(std::string_view url);

}  // namespace pellum::net
