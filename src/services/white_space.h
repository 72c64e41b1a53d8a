#pragma once
// Trimming as the stored settings have always been trimmed: every Unicode white
// space character counts (a non-breaking space pasted with a token included).

#include <string>
#include <string_view>

namespace pellum::services {

std::string_view trim_white_space(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_strict_utf8(std::string_view bytes);

}  // namespace pellum::services
