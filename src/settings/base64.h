#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <optional>
#include <string>
#include <string_view>

namespace pellum::settings {

std::string base64_encode(std::string_view bytes);
// Characters outside the alphabet are skipped; a wrong length or misplaced
// padding gives none.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace pellum::settings
