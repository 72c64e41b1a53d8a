#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace pellum::net {

// JSON text with ", " between items and ": " after each key, members in their
// order, non-ASCII characters written as they are: the body of the system path.
std::string spaced_json_text(const nlohmann::ordered_json& value);

}  // namespace pellum::net
