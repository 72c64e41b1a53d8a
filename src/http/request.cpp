#include "http/request.h"

#include <algorithm>
#include <strings.h>

namespace pellum::http {

void Request::set_json(const nlohmann::ordered_json& value) {
    body = value.dump();
    set_header("Content-Type", "application/json");
}

void Request::set_header(std::string name, std::string value) {
    auto same = [&](const Header& h) { return ::strcasecmp(h.name.c_str(), name.c_str()) == 0; };
    headers.erase(std::remove_if(headers.begin(), headers.end(), same), headers.end());
    headers.push_back({std::move(name), std::move(value)});
}

}  // namespace pellum::http
