/*
 * Builds the support chat link, encoding only the greeting; base and number go in unchanged.
 */
#include "shell/dispatch/support_chat_link.h"

#include "http/url.h"

namespace pellum::shell {

std::string percent_encode_chat_text(std::string_view text) {
    // The unreserved characters stay, and so does "/", between encoded pieces.
    std::string out;
    // Encodes the text between slashes piece by piece: "a b/c" gives "a%20b/c". Without a slash,
    // substr takes the whole rest and the loop ends.
    for (;;) {
        const auto slash = text.find('/');
        out += http::percent_encode(text.substr(0, slash));
        if (slash == std::string_view::npos) return out;
        out += '/';
        text.remove_prefix(slash + 1);
    }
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
