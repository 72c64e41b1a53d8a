#pragma once
// The transport's response: status, body bytes, headers and the requested address.

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pellum::net {

class CompatResponse {
public:
    CompatResponse() = default;
    CompatResponse(int status_code, std::string content, std::map<std::string, std::string> headers, std::string url);
    // A status given as text ("204"); throws std::invalid_argument when it is not a number.
    static int status_from_text(std::string_view status);

    int status_code = 0;                         // 0 when the system path reported none
    std::string content;                         // the whole body; empty when it was streamed
    std::map<std::string, std::string> headers;  // one value per name, the last one wins
    std::string url;                             // as requested, not a redirect target
    bool ok = false;                             // 200 <= status_code < 400

    // The body as UTF-8, every invalid sequence replaced by U+FFFD.
    std::string text() const;
    // The body parsed as JSON; throws nlohmann::json::parse_error when it is none.
    nlohmann::json json() const;
    void close() {}
};

// `bytes` with each invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_with_replacement(std::string_view bytes);

}  // namespace pellum::net
