/*
 * Copies text one character at a time, turning line breaks into blanks, until the next piece would
 * pass the limit. The limit counts output bytes, so a three-byte break costs one.
 */
#include "text/outside_text.h"

#include <algorithm>

namespace pellum::text {
namespace {

// Bytes of the UTF-8 character at `at`; a broken sequence counts one byte.
std::size_t character_length(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    if (at + n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
    return n;
}

bool is_line_break(std::string_view c) {
    return c == "\n" || c == "\r" || c == "\v" || c == "\f" || c == "\u0085" || c == "\u2028" || c == "\u2029";
}

}  // namespace

std::string outside_text(std::string_view text, std::size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit) + OUTSIDE_TEXT_CUT_MARK.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = character_length(text, at);
        std::string_view c = text.substr(at, length);
        // Only length grows; c still holds just the CR, so the pair yields one blank instead of
        // two.
        if (c == "\r" && at + 1 < text.size() && text[at + 1] == '\n') length = 2;
        if (is_line_break(c)) c = " ";
        // With limit 4, "abcé" stops at 3 + 2 > 4 and gives "abc" plus the mark.
        if (out.size() + c.size() > limit) return out += OUTSIDE_TEXT_CUT_MARK;
        out += c;
        at += length;
    }
    return out;
}

}  // namespace pellum::text
