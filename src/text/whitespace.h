#pragma once
// White space of document text: the characters that `\s` of text/pattern.h matches.

#include <string>
#include <string_view>

namespace pellum::text {

bool is_space(char32_t c);
// Without the white space at both ends.
std::string_view trim(std::string_view s);
// The first `count` characters (a broken UTF-8 byte counts as one).
std::string_view first_chars(std::string_view s, std::size_t count);

}  // namespace pellum::text
