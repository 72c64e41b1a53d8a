#pragma once
// A message text as the Bot API takes it. File names and page texts in a notice
// may hold bytes that are no UTF-8 (the JSON body could not be written at all),
// and a notice may run past the API's length, which refuses the whole message.

#include <cstddef>
#include <string>
#include <string_view>

namespace pellum::telegram {

// The Bot API's limit, counted as it counts: in UTF-16 code units.
inline constexpr std::size_t MESSAGE_LIMIT = 4096;
inline constexpr std::string_view MESSAGE_CUT_MARK = "\n… (pesan terpotong)";

// `text` with every broken UTF-8 byte replaced by U+FFFD; when longer than MESSAGE_LIMIT,
// it keeps what fits before MESSAGE_CUT_MARK, never half a character, and a legacy
// Markdown entity the cut leaves open is closed (bold, italic, code) or dropped
// from its opening mark (a code block, a link).
std::string fit_message(std::string_view text);

}  // namespace pellum::telegram
