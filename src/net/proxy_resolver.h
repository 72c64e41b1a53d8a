#pragma once
// Which proxy the system would use for one address: the desktop's auto-proxy
// answer, else its static proxy, each with its bypass list; answers cached per
// scheme and host for 45 s.

#include <string_view>

#include "net/proxy_map.h"

namespace pellum::net {

inline constexpr double PROXY_CACHE_TTL_SECONDS = 45.0;

// A fresh map for the caller. Throws std::invalid_argument only when `url` cannot be
// split; every failure of the system's side gives an empty map (direct), cached too.
// An auto-proxy script stopped at its time or memory limit is logged once.
ProxyMap resolve_windows_proxies_for_url(std::string_view url, bool force_refresh = false);

// Forgets every cached answer, so that the next request asks the system again.
void clear_proxy_cache();

}  // namespace pellum::net
