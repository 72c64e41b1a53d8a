#pragma once
// An http::Request as the transport sends it: its headers, JSON body, time-outs,
// the system's trusted roots and the chosen proxy.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "http/request.h"
#include "net/header_list.h"
#include "net/proxy_map.h"
#include "net/timeout.h"

namespace pellum::net {

enum class ProxyUse {
    system,  // the map's proxy for the scheme, else the environment's
    direct,  // no proxy at all, whatever the environment says
};

http::Request client_request(const std::string& method, const std::string& url, const HeaderList& headers,
                             const std::optional<nlohmann::ordered_json>& json_payload, Timeout timeout,
                             const ProxyMap& proxies, ProxyUse use);

}  // namespace pellum::net
