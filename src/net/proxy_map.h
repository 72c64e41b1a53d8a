#pragma once

#include <map>
#include <string>

namespace pellum::net {

// The proxies of one request: at most the keys "http" and "https", each a proxy URL
// ("http://10.0.0.1:8080", "socks5://10.0.0.1:1080"). A missing key or an empty map
// means a direct connection.
using ProxyMap = std::map<std::string, std::string>;

}  // namespace pellum::net
