#pragma once
// JSON text byte for byte as the settings file has always been written: ASCII
// only (every other character as a lower-case \u escape), members in their order.

#include <string>

#include <nlohmann/json.hpp>

namespace pellum::text {

enum class JsonLayout {
    one_line,      // {"a": 1, "b": [1, 2]}
    indented_crlf  // two blanks per level, ": " and "," at line ends, CR LF, no final break
};

std::string write_ascii_json(const nlohmann::ordered_json& value, JsonLayout layout);

}  // namespace pellum::text
