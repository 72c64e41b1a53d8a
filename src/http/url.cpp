/*
 * Takes addresses apart and builds query strings by plain text search, without validating them.
 * Origin and host come from one shared split that drops the user info, while the user info is cut
 * out separately under the same rules: the authority ends at the first '/', '?' or '#', and its
 * last '@' divides user info from host.
 */
#include "http/url.h"

#include <cctype>

namespace pellum::http {
namespace {

struct Authority {
    std::string scheme;  // with "://", empty when the address has none
    std::string host_port;
};

Authority split_authority(std::string_view url) {
    Authority a;
    const auto scheme_end = url.find("://");
    if (scheme_end != std::string_view::npos) {
        a.scheme = std::string(url.substr(0, scheme_end + 3));
        url.remove_prefix(scheme_end + 3);
    }
    // Cut before '@' is looked for, so that an '@' in a path or query is not taken for user info.
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    a.host_port = std::string(url);
    return a;
}

}  // namespace

std::string percent_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes above 0x7F are valid for isalnum and index `hex` correctly: 0xC3
    // becomes "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string with_query(std::string url, const QueryParams& params) {
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : params) {
        url += separator;
        url += percent_encode(name);
        url += '=';
        url += percent_encode(value);
        separator = '&';
    }
    return url;
}

std::string origin_of(std::string_view url) {
    const Authority a = split_authority(url);
    return a.scheme + a.host_port;
}

std::string userinfo_of(std::string_view url) {
    if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos) url.remove_prefix(scheme_end + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    const auto at = url.rfind('@');
    return at == std::string_view::npos ? std::string() : std::string(url.substr(0, at));
}

std::string host_of(std::string_view url) {
    std::string host = split_authority(url).host_port;
    if (!host.empty() && host.front() == '[') {
        // For "[::1]:8080" the ']' is at 4, so 3 characters from index 1 give "::1". Colons inside
        // brackets never reach the port cut below.
        host = host.substr(1, host.find(']') - 1);
    } else if (const auto colon = host.find(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace pellum::http
