#pragma once
// The protocol's key codes (private-use code points, UTF-8 encoded) for send_keys.
// A modifier stays held until the end of the send_keys call, or until NULL_KEY:
// send_keys(std::string(keys::CONTROL) + "a") is Ctrl+A.

#include <string_view>

namespace pellum::webdriver::keys {

inline constexpr std::string_view NULL_KEY = "\uE000";
inline constexpr std::string_view BACKSPACE = "\uE003";
inline constexpr std::string_view TAB = "\uE004";
inline constexpr std::string_view RETURN = "\uE006";
inline constexpr std::string_view ENTER = "\uE007";
inline constexpr std::string_view SHIFT = "\uE008";
inline constexpr std::string_view CONTROL = "\uE009";
inline constexpr std::string_view ALT = "\uE00A";
inline constexpr std::string_view ESCAPE = "\uE00C";
inline constexpr std::string_view DELETE = "\uE017";

}  // namespace pellum::webdriver::keys
