#pragma once
// The proxy-list grammar of the system's proxy settings and auto-proxy answers,
// and the bypass lists that go with them.

#include <string_view>

#include "net/proxy_map.h"

namespace pellum::net {

// "http=h:p;https=h:p", "PROXY h:p; DIRECT", "SOCKS h:p", "h:p" and mixtures, for a
// request of `scheme`. Never consults the system.
ProxyMap _parse_windows_proxy_string(std::string_view proxy_str, std::string_view scheme = "https");

// True when `host` matches one entry of `bypass_str` (";" or "," separated):
// "<local>" for dot-less names, an exact name, "*.suffix" and ".suffix".
bool _host_matches_bypass(std::string_view host, std::string_view bypass_str);

}  // namespace pellum::net
