#pragma once
// Which proxy, if any, a request goes through.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.h"

namespace pellum::http {

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The environment's proxy for that scheme, in libcurl's order: "http" reads only
// lower-case http_proxy, "https" reads https_proxy then HTTPS_PROXY, then all_proxy
// and ALL_PROXY; no_proxy, then NO_PROXY, for the exceptions.
ProxySettings proxy_from_environment(std::string_view scheme, const EnvLookup& env);

// True when `host` is to be reached directly under a no-proxy list: "*", an exact
// name or address, or a domain suffix ("example.com" and ".example.com" both cover
// "a.example.com").
bool bypasses_proxy(std::string_view no_proxy, std::string_view host);

// The proxy address a request will use, empty for a direct connection.
std::string effective_proxy(const Request& request, const EnvLookup& env);

}  // namespace pellum::http
