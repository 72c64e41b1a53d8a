#include "text/whitespace.h"

namespace pellum::text {
namespace {

struct Decoded {
    char32_t c;
    std::size_t length;
};

constexpr char32_t broken = 0xFFFFFFFF;

// The character at `at`; a broken byte gives `broken` with length 1.
Decoded decode(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t n;
    char32_t c;
    if ((lead >> 5) == 0x6) n = 2, c = lead & 0x1F;
    else if ((lead >> 4) == 0xE) n = 3, c = lead & 0x0F;
    else if ((lead >> 3) == 0x1E) n = 4, c = lead & 0x07;
    else return {broken, 1};
    if (at + n > s.size()) return {broken, 1};
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80) return {broken, 1};
        c = (c << 6) | (b & 0x3F);
    }
    return {c, n};
}

// Length of the character that ends at `end` when it is white space, else 0.
std::size_t trailing_space(std::string_view s, std::size_t end) {
    for (std::size_t n = 1; n <= 4 && n <= end; ++n) {
        const auto b = static_cast<unsigned char>(s[end - n]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const Decoded d = decode(s, end - n);
        return d.length == n && is_space(d.c) ? n : 0;
    }
    return 0;
}

}  // namespace

bool is_space(char32_t c) {
    // \t \n \v \f \r, Unicode Zs/Zl/Zp, NEL and U+180E (horizontal space in PCRE2)
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
        case 0x1680: case 0x180E: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const Decoded d = decode(s, begin);
        if (!is_space(d.c)) break;
        begin += d.length;
    }
    std::size_t end = s.size();
    while (end > begin) {
        const std::size_t n = trailing_space(s, end);
        if (n == 0) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

std::string_view first_chars(std::string_view s, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < s.size(); ++i) at += decode(s, at).length;
    return s.substr(0, at);
}

}  // namespace pellum::text
