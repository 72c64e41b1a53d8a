#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellum::http {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string percent_encode(std::string_view text);
// `url` + "?" (or "&" when it has a query already) + the encoded pairs in order.
std::string with_query(std::string url, const QueryParams& params);
// Scheme, host and port of an address, without user info, path, query or fragment:
// what may be shown of an address in an error text.
std::string origin_of(std::string_view url);
// The "user:password" part of an address; empty when it has none.
std::string userinfo_of(std::string_view url);
// The host of an address (no brackets around IPv6), lower-cased; empty when none.
std::string host_of(std::string_view url);

}  // namespace pellum::http
