#pragma once
// Proxies named by the environment, read the way office users set them: the
// upper-case HTTP_PROXY counts as much as the lower-case http_proxy.

#include <string>
#include <string_view>

namespace pellum::net {

// True when HTTP_PROXY, HTTPS_PROXY, http_proxy or https_proxy holds a non-empty text.
bool environment_names_proxy();

// The environment's proxy for a request of `scheme` to `host`, empty for direct:
// <scheme>_proxy, then its upper-case name, then all_proxy/ALL_PROXY; hosts on
// no_proxy/NO_PROXY go directly.
std::string environment_proxy_for(std::string_view scheme, std::string_view host);

}  // namespace pellum::net
