#include "http/request.h"

#include <algorithm>

#include "http/ascii_case.h"

namespace pellum::http {

void Request::set_json(const nlohmann::ordered_json& value) {
    // A broken UTF-8 byte becomes U+FFFD rather than failing the whole request.
    body = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    set_header("Content-Type", "application/json");
}

void Request::set_header(std::string name, std::string value) {
    auto same = [&](const Header& h) { return equal_ignoring_case(h.name, name); };
    headers.erase(std::remove_if(headers.begin(), headers.end(), same), headers.end());
    headers.push_back({std::move(name), std::move(value)});
}

}  // namespace pellum::http
