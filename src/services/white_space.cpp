#include "services/white_space.h"

#include "text/utf8.h"

namespace pellum::services {
namespace {

bool is_space(char32_t c) {
    // The range ends at 0x200A, so the zero-width space 0x200B is not trimmed.
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Byte length of the white space character that ends at `end`, 0 when none does.
size_t space_before(std::string_view s, size_t end) {
    for (size_t n = 1; n <= 3 && n <= end; ++n) {
        char32_t cp = 0;
        if (text::utf8_decode_at(s, end - n, cp) == n && is_space(cp)) return n;
    }
    return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view s) {
    size_t begin = 0;
    char32_t cp = 0;
    while (begin < s.size()) {
        const size_t n = text::utf8_decode_at(s, begin, cp);
        if (n == 0 || !is_space(cp)) break;
        begin += n;
    }
    size_t end = s.size();
    while (end > begin) {
        const size_t n = space_before(s, end);
        if (n == 0) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

bool is_strict_utf8(std::string_view bytes) {
    char32_t cp = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = text::utf8_decode_at(bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace pellum::services
