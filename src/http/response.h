#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "http/request.h"

namespace pellum::http {

struct Response {
    long status = 0;
    Headers headers;            // of the final response, in arrival order
    std::string body;           // empty when the request streamed it to on_body
    std::string effective_url;  // after redirects

    // First header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    // The body parsed as JSON; throws nlohmann::json::exception when it is not.
    nlohmann::json json() const;
    bool ok() const { return status >= 200 && status < 300; }
};

}  // namespace pellum::http
