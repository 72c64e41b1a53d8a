/*
 * Keeps a response's body as raw bytes and decodes it on demand: text() builds a cleaned copy at
 * each call and json() parses such a copy. The decoder asks valid_sequence at each position how
 * many bytes to copy or to replace; one of the two is at least 1, so the loop always advances.
 */
#include "net/compat_response.h"

#include <charconv>
#include <stdexcept>

namespace pellum::net {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid sequence at `i`, or 0 with `bad` the bytes to replace by one U+FFFD.
std::size_t valid_sequence(std::string_view s, std::size_t i, std::size_t& bad) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t need = 0;
    // Narrowed for some lead bytes: E0 and F0 to exclude overlong forms, ED to exclude surrogates,
    // F4 to stay within U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) need = 1;
    else if (c == 0xE0) need = 2, low = 0xA0;
    else if (c == 0xED) need = 2, high = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) need = 2;
    else if (c == 0xF0) need = 3, low = 0x90;
    else if (c == 0xF4) need = 3, high = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) need = 3;
    else {
        // Reached by stray continuation bytes, C0, C1 and F5 upwards, none of which can start a
        // sequence.
        bad = 1;
        return 0;
    }
    std::size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size()) break;
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (k == 1 ? (b < low || b > high) : !continuation(b)) break;
    }
    // For E2 82 41, need is 2 and the loop stops at k = 2: E2 82 becomes one U+FFFD and 41 is read
    // afresh as a letter.
    if (k > need) return need + 1;
    bad = k;  // the maximal valid prefix counts as one bad sequence
    return 0;
}

}  // namespace

std::string utf8_with_replacement(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t bad = 0;
        if (const std::size_t n = valid_sequence(bytes, i, bad)) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(replacement);
            i += bad;
        }
    }
    return out;
}

// Members are initialised in declaration order, so status_code is set before ok reads it; 302 is
// ok, 404 is not.
CompatResponse::CompatResponse(int status, std::string body, std::map<std::string, std::string> head, std::string address)
    : status_code(status),
      content(std::move(body)),
      headers(std::move(head)),
      url(std::move(address)),
      ok(status_code >= 200 && status_code < 400) {}

int CompatResponse::status_from_text(std::string_view status) {
    int value = 0;
    const auto* end = status.data() + status.size();
    const auto [ptr, ec] = std::from_chars(status.data(), end, value);
    // The whole text must be consumed: "204 OK" stops at the space and throws.
    if (ec != std::errc() || ptr != end || status.empty())
        throw std::invalid_argument("status HTTP bukan angka: " + std::string(status));
    return value;
}

std::string CompatResponse::text() const { return utf8_with_replacement(content); }

// Invalid bytes are replaced before parsing, so they do not by themselves make the parse fail.
nlohmann::json CompatResponse::json() const { return nlohmann::json::parse(text()); }

}  // namespace pellum::net
