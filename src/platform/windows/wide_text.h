#pragma once
// The program speaks UTF-8; the Win32 wide functions speak UTF-16.

#include <string>
#include <string_view>

namespace pellum::platform::win {

// Throws std::invalid_argument for text that is not valid UTF-8 or holds a NUL
// (a Win32 call would see only the part before it).
std::wstring to_wide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string to_utf8(std::wstring_view wide);

}  // namespace pellum::platform::win
