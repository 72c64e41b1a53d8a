#pragma once
// An address split into its parts, the way the transport reads it: the scheme and
// host lower-cased, "https" when the address names no scheme.

#include <optional>
#include <string>
#include <string_view>

namespace pellum::net {

struct UrlParts {
    std::string scheme;            // lower case; "https" when the address has none
    std::string host;              // lower case, without brackets and port; empty when none
    std::optional<int> port;       // as written; none when absent
    std::string path;
    std::string query;             // without "?"
    std::string fragment;          // without "#"
};

// Throws std::invalid_argument for an address that cannot be split (an unbalanced
// "[" or "]" in the host, a port that is not a number from 0 to 65535).
UrlParts parse_url(std::string_view url);

// "scheme://host:port" of an address, for log and error texts: never the user,
// path or query (a bot token travels in the path). Never throws.
std::string address_for_text(std::string_view url);

}  // namespace pellum::net
