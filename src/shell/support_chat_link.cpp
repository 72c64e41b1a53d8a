/*
 * Builds a chat link as base, slash, number and a `text` query; only the message is
 * percent-encoded, so base and number must arrive ready for use.
 */
#include "shell/support_chat_link.h"

namespace pellum::shell {
namespace {

bool stays_plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-' || c == '~' || c == '/';
}

}  // namespace

std::string percent_encode_chat_text(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (stays_plain(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high and low four bits each pick one digit: a space (0x20) becomes "%20", and a
            // two-byte UTF-8 letter such as 0xC3 0xA9 becomes "%C3%A9".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string support_chat_link(std::string_view base, std::string_view number, std::string_view text) {
    std::string link(base);
    link += '/';
    link += number;
    link += "?text=";
    link += percent_encode_chat_text(text);
    return link;
}

}  // namespace pellum::shell
