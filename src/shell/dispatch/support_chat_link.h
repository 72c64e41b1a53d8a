#pragma once
// The link that opens a chat with the support number, the greeting filled in.

#include <string>
#include <string_view>

namespace pellum::shell {

// Percent-encoding of the UTF-8 bytes of `text`; letters, digits and "_.-~/" stay.
std::string percent_encode_chat_text(std::string_view text);

// "{base}/{number}?text={encoded text}".
std::string support_chat_link(std::string_view base, std::string_view number, std::string_view text);

}  // namespace pellum::shell
