#pragma once
// Strict UTF-8 as JSON writers and the Bot API take it: no overlong forms, no
// surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace pellum::text {

inline constexpr std::string_view REPLACEMENT_CHARACTER = "\uFFFD";

// Bytes of the well-formed character at `at`, its code point in `c`; 0 when a
// broken sequence starts there.
std::size_t utf8_decode_at(std::string_view s, std::size_t at, char32_t& c);
std::size_t utf8_length_at(std::string_view s, std::size_t at);

// `s` with every byte that starts no well-formed character replaced by U+FFFD.
std::string with_valid_utf8(std::string_view s);

// UTF-16 code units of well-formed UTF-8 `s`: two for a character past U+FFFF.
std::size_t utf16_length(std::string_view s);

}  // namespace pellum::text
