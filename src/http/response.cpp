/*
 * Answers questions about a received response: a header lookup scans in arrival order, and JSON is
 * parsed afresh on each call.
 */
#include "http/response.h"

#include "http/ascii_case.h"

namespace pellum::http {

std::optional<std::string> Response::header(std::string_view name) const {
    for (const auto& h : headers) {
        if (equal_ignoring_case(h.name, name))
            return h.value;
    }
    return std::nullopt;
}

nlohmann::json Response::json() const { return nlohmann::json::parse(body); }

}  // namespace pellum::http
