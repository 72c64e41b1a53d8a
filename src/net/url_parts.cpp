/*
 * Splits an address by cutting pieces off the front and back of one view: scheme, authority,
 * fragment, query, and whatever remains is the path. Host and port are then read from the
 * authority, and a malformed one makes parse_url throw. Nothing is percent-decoded, and the scheme
 * is not compared with a list of known ones. address_for_text builds on the same split and turns
 * that exception into a fixed text.
 */
#include "net/url_parts.h"

#include <cctype>
#include <stdexcept>

namespace pellum::net {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for a byte above 127,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Length of a leading "scheme:" (letters, digits, "+", "-", "."), 0 when there is none.
std::size_t scheme_length(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return i;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

}  // namespace

UrlParts parse_url(std::string_view url) {
    UrlParts parts;
    std::string_view rest = url;
    if (const auto n = scheme_length(rest); n > 0) {
        parts.scheme = lower(rest.substr(0, n));
        rest.remove_prefix(n + 1);
    }
    if (parts.scheme.empty()) parts.scheme = "https";

    std::string_view authority;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto end = rest.find_first_of("/?#");
        authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    // The fragment is cut before the query because a "?" after "#" belongs to the fragment:
    // "/a?x=1#b?c" gives path "/a", query "x=1" and fragment "b?c".
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    parts.path = std::string(rest);

    // The last "@" ends the user-info, so "a@b@host" gives the host "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    const bool opens = authority.find('[') != std::string_view::npos;
    const bool closes = authority.find(']') != std::string_view::npos;
    if (opens != closes) throw std::invalid_argument("Invalid IPv6 URL");
    std::string_view port_text;
    // A bracketed IPv6 host has colons of its own, so the port is looked for only behind "]":
    // "[::1]:8080" gives host "::1" and port 8080.
    if (opens) {
        const auto close = authority.find(']');
        if (authority.front() != '[') throw std::invalid_argument("Invalid IPv6 URL");
        parts.host = lower(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') throw std::invalid_argument("Invalid IPv6 URL");
        if (!after.empty()) port_text = after.substr(1);
    } else {
        const auto colon = authority.find(':');
        parts.host = lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) port_text = authority.substr(colon + 1);
    }
    // A colon with nothing behind it ("host:") leaves the port unset and is no error.
    if (!port_text.empty()) {
        int port = 0;
        for (const char c : port_text) {
            // The range is tested before each further digit, so port never passes 655359 and a
            // long run of digits cannot overflow the int.
            if (!std::isdigit(static_cast<unsigned char>(c)) || port > 65535)
                throw std::invalid_argument("Port could not be cast to integer value");
            port = port * 10 + (c - '0');
        }
        if (port > 65535) throw std::invalid_argument("Port out of range 0-65535");
        parts.port = port;
    }
    return parts;
}

std::string address_for_text(std::string_view url) {
    try {
        const UrlParts parts = parse_url(url);
        // parse_url drops the brackets of an IPv6 host; a colon in the host shows that they must
        // be put back.
        std::string host = parts.host.find(':') != std::string::npos ? "[" + parts.host + "]" : parts.host;
        if (parts.port) host += ":" + std::to_string(*parts.port);
        return parts.scheme + "://" + host;
    } catch (const std::invalid_argument&) {
        return "(alamat tidak valid)";
    }
}

}  // namespace pellum::net
