#pragma once
// A request that keeps working behind office proxies, in up to three stages: the
// shared session through the system's proxy, one direct retry when a proxy is
// involved and the connection failed, then the system's own HTTP path.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/compat_response.h"
#include "net/header_list.h"
#include "net/timeout.h"

namespace pellum::net {

// Any answered status is returned (404 and 500 included) except a proxy's 407 on
// the first stage. When no stage answers, the first stage's failure is raised:
// a TransportError, or ConnectionError "HTTP 407 Proxy Authentication Required".
// An address that cannot be split raises std::invalid_argument before any stage.
CompatResponse resilient_request(std::string_view method, const std::string& url, const HeaderList& headers = {},
                                 const std::optional<nlohmann::ordered_json>& json_payload = std::nullopt,
                                 Timeout timeout = Timeout(12, 20));

// Seconds the last stage allows each of connecting, sending and receiving.
double system_stage_timeout(Timeout timeout);

}  // namespace pellum::net
