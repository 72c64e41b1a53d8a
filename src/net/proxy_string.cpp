/*
 * Reads proxy lists into a map with the keys "http" and "https", and matches hosts against bypass
 * lists. Both jobs split their text into trimmed pieces first. The proxy parser then sorts each
 * piece by its leading keyword and hands it to helpers that fill the map. Plain addresses and
 * SOCKS entries fill only free keys, so the earlier one wins, while an explicit http or https pair
 * overwrites.
 */
#include "net/proxy_string.h"

#include <cctype>
#include <string>
#include <vector>

namespace pellum::net {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Non-empty trimmed pieces of `text` split at every one of `separators`.
std::vector<std::string> pieces(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    while (true) {
        const auto cut = text.find_first_of(separators);
        // When no separator is left, `cut` is npos and substr takes the whole rest. "a;; b" gives
        // "a" and "b".
        const std::string_view piece = trim(text.substr(0, cut));
        if (!piece.empty()) out.emplace_back(piece);
        if (cut == std::string_view::npos) return out;
        text.remove_prefix(cut + 1);
    }
}

void set_if_absent(ProxyMap& map, const std::string& key, const std::string& value) {
    map.try_emplace(key, value);
}

void set_both_if_absent(ProxyMap& map, const std::string& value) {
    set_if_absent(map, "http", value);
    set_if_absent(map, "https", value);
}

// The token must contain "=", which the callers ensure. It is split at the first one, and keys
// other than http, https and socks add nothing.
void handle_key_value(ProxyMap& map, std::string_view token) {
    const auto eq = token.find('=');
    const std::string key = lower(trim(token.substr(0, eq)));
    std::string value(trim(token.substr(eq + 1)));
    if (value.empty()) return;
    if (!contains(value, "://")) value = "http://" + value;
    if (key == "http" || key == "https") {
        map[key] = value;
    } else if (key == "socks") {
        if (value.rfind("socks", 0) != 0) value = "socks5://" + value.substr(value.find("://") + 3);
        set_both_if_absent(map, value);
    }
}

void handle_address_or_pair(ProxyMap& map, std::string_view token) {
    if (contains(token, "=")) {
        handle_key_value(map, token);
    } else {
        set_both_if_absent(map, contains(token, "://") ? std::string(token) : "http://" + std::string(token));
    }
}

}  // namespace

ProxyMap _parse_windows_proxy_string(std::string_view proxy_str, std::string_view scheme) {
    ProxyMap map;
    std::string text;
    for (const char c : trim(proxy_str)) {
        // Line breaks separate entries like ";". Dropping the carriage return keeps it out of the
        // text of an entry.
        if (c == '\r') continue;
        text += c == '\n' ? ';' : c;
    }
    for (const std::string& token : pieces(text, ";")) {
        // Only this copy is upper-cased; the address is cut from `token` and keeps its spelling.
        const std::string keyword = upper(token);
        if (keyword == "DIRECT") continue;
        // The blank after each keyword is part of the test, so "https=h:p" is not taken for the
        // "HTTPS h:p" form and reaches the last branch. The substr counts, 6 and 5, are the
        // keyword lengths with that blank.
        if (keyword.rfind("PROXY ", 0) == 0) {
            handle_address_or_pair(map, trim(std::string_view(token).substr(6)));
        } else if (keyword.rfind("HTTPS ", 0) == 0) {
            handle_key_value(map, "https=" + std::string(trim(std::string_view(token).substr(6))));
        } else if (keyword.rfind("HTTP ", 0) == 0) {
            handle_key_value(map, "http=" + std::string(trim(std::string_view(token).substr(5))));
        } else if (keyword.rfind("SOCKS ", 0) == 0) {
            const std::string address(trim(std::string_view(token).substr(6)));
            set_both_if_absent(map, contains(address, "://") ? address : "socks5://" + address);
        } else {
            handle_address_or_pair(map, token);
        }
    }
    if (const auto entry = map.find(std::string(scheme)); entry != map.end() && !map.contains("https"))
        map["https"] = entry->second;
    return map;
}

bool _host_matches_bypass(std::string_view host_in, std::string_view bypass_str) {
    if (host_in.empty() || bypass_str.empty()) return false;
    const std::string host = lower(host_in);
    for (const std::string& raw : pieces(bypass_str, ";,")) {
        const std::string piece = lower(raw);
        if (piece == "<local>" && !contains(host, ".")) return true;
        if (piece == host) return true;
        // "*.example.com" matches "example.com" and "a.example.com" but not "myexample.com",
        // because the compared suffix keeps its dot.
        if (piece.rfind("*.", 0) == 0 && (host == piece.substr(2) || host.ends_with(piece.substr(1)))) return true;
        // Unlike the "*." form, ".example.com" does not match "example.com" itself.
        if (piece.rfind(".", 0) == 0 && host.ends_with(piece)) return true;
    }
    return false;
}

}  // namespace pellum::net
