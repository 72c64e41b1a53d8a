#pragma once

#include <string_view>

namespace pellum::xlsx {

// Without the blanks, tabs and line breaks XML writers put around numbers.
inline std::string_view ascii_trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace pellum::xlsx
