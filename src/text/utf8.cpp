#include "text/utf8.h"

namespace pellum::text {

std::size_t utf8_decode_at(std::string_view s, std::size_t at, char32_t& out) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    std::size_t n = 0;
    char32_t c = 0, lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, c = lead & 0x1F, lowest = 0x80;
    else if ((lead & 0xF0) == 0xE0) n = 3, c = lead & 0x0F, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, c = lead & 0x07, lowest = 0x10000;
    else return 0;
    if (at + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(k) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    out = c;
    return n;
}

std::size_t utf8_length_at(std::string_view s, std::size_t at) {
    char32_t c = 0;
    return utf8_decode_at(s, at, c);
}

std::string with_valid_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = utf8_length_at(s, at);
        if (n == 0) {
            out += REPLACEMENT_CHARACTER;
            ++at;
        } else {
            out.append(s, at, n);
            at += n;
        }
    }
    return out;
}

std::size_t utf16_length(std::string_view s) {
    std::size_t units = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++units;  // a lead byte or ASCII: one character
        if (c >= 0xF0) ++units;           // past U+FFFF: a surrogate pair
    }
    return units;
}

}  // namespace pellum::text
