/*
 * Decodes UTF-8 by hand to trim white space and to check that bytes are well formed. Both public
 * functions rest on sequence_at: the check steps forward until a sequence fails, the trimmer works
 * inwards from both ends. Trimming returns a view into the caller's text, which must outlive it,
 * and stops at a malformed byte.
 */
#include "services/white_space.h"

namespace pellum::services {
namespace {

bool is_space(char32_t c) {
    // The range ends at 0x200A, so the zero-width space 0x200B is not trimmed.
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length of the well-formed UTF-8 sequence at `i`, 0 when there is none.
size_t sequence_at(std::string_view s, size_t i, char32_t* out) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80) {
        *out = lead;
        return 1;
    }
    size_t n = 0;
    char32_t cp = 0, min = 0;
    // Leads C0 and C1 could only begin overlong forms, so two-byte sequences start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) n = 3, cp = lead & 0x0F, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07, min = 0x10000;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *out = cp;
    return n;
}

// Byte length of the white space character that ends at `end`, 0 when none does.
size_t space_before(std::string_view s, size_t end) {
    // Three bytes are enough, as the highest white space character, 0x3000, is E3 80 80. For a
    // text ending in C2 A0, A0 alone is no sequence, then both bytes give 0xA0 and length 2.
    for (size_t n = 1; n <= 3 && n <= end; ++n) {
        char32_t cp = 0;
        if (sequence_at(s, end - n, &cp) == n && is_space(cp)) return n;
    }
    return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view s) {
    size_t begin = 0;
    char32_t cp = 0;
    while (begin < s.size()) {
        const size_t n = sequence_at(s, begin, &cp);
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
        const size_t n = sequence_at(bytes, i, &cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace pellum::services
