#pragma once
// SHA-256 and HMAC-SHA-256 (RFC 2104), and comparing tags without leaking timing.

#include <array>
#include <string>
#include <string_view>

namespace pellum::settings {

using Digest = std::array<unsigned char, 32>;

Digest sha256(std::string_view bytes);
Digest hmac_sha256(std::string_view key, std::string_view message);
std::string lower_hex(const Digest& digest);
// Equal texts, in a time that depends only on their lengths.
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace pellum::settings
