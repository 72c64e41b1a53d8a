#pragma once
// One complete request over the system's own HTTP path (WinINet on Windows, the
// second libcurl path on Linux), the last stage of the transport.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/compat_response.h"
#include "net/header_list.h"

namespace pellum::net {

// (chunk, total size from Content-Length or 0, status) for every chunk read.
using StreamCallback = std::function<void(std::string_view chunk, std::int64_t total, int status)>;

// Throws std::invalid_argument "Skema URL tidak didukung: {scheme}" or "Host URL tidak
// valid." for an address it cannot use, platform::SystemHttpError for a failing step.
// With `stream_callback` the body goes there in chunks of up to 262,144 bytes and the
// response's content stays empty. Without `follow_redirects` a redirect is the answer.
CompatResponse _wininet_request(const std::string& url, std::string_view method = "GET",
                                const HeaderList& headers = {},
                                const std::optional<nlohmann::ordered_json>& json_payload = std::nullopt,
                                double timeout_sec = 20, const StreamCallback& stream_callback = {},
                                bool follow_redirects = true);

}  // namespace pellum::net
