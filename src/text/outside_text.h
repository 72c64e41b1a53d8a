#pragma once
// Text that came from outside (a chat message, an answer's body, a driver's or a
// page's text), made fit for one log line: it cannot start a line of its own, and
// a huge one cannot flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace pellum::text {

inline constexpr std::size_t OUTSIDE_TEXT_LIMIT = 1000;  // bytes, before the mark
inline constexpr std::string_view OUTSIDE_TEXT_CUT_MARK = "…[terpotong]";

// Every line break (CR LF, CR, LF, VT, FF, NEL, U+2028, U+2029) becomes one blank.
// A text longer than `limit` bytes keeps what fits, never half a character, and
// ends with OUTSIDE_TEXT_CUT_MARK.
std::string outside_text(std::string_view text, std::size_t limit = OUTSIDE_TEXT_LIMIT);

}  // namespace pellum::text
