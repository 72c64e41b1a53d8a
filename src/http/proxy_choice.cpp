/*
 * Decides which proxy a request uses, with an empty string meaning a direct connection. Settings
 * come from the request itself or, in environment mode, from variables read through the lookup
 * passed in; the bypass list is then checked against the host in both cases.
 */
#include "http/proxy_choice.h"

#include <algorithm>
#include <cctype>

#include "http/url.h"

namespace pellum::http {
namespace {

// Order is priority, and an empty variable counts as unset, so the search moves on to the next
// name.
std::optional<std::string> first_set(const EnvLookup& env, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (auto value = env(name); value && !value->empty()) return value;
    }
    return std::nullopt;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

ProxySettings proxy_from_environment(std::string_view scheme, const EnvLookup& env) {
    ProxySettings p;
    std::optional<std::string> url;
    // Upper-case HTTP_PROXY is not honoured: CGI programs receive it from the client.
    if (scheme == "http") url = first_set(env, {"http_proxy"});
    else if (scheme == "https") url = first_set(env, {"https_proxy", "HTTPS_PROXY"});
    // A variable for the scheme wins over the general one, which also serves any other scheme.
    if (!url) url = first_set(env, {"all_proxy", "ALL_PROXY"});
    if (!url) return ProxySettings::none();
    p.mode = ProxySettings::Mode::url;
    p.url = *url;
    p.no_proxy = first_set(env, {"no_proxy", "NO_PROXY"}).value_or("");
    return p;
}

bool bypasses_proxy(std::string_view no_proxy, std::string_view host_in) {
    const std::string host = lower(host_in);
    while (!no_proxy.empty()) {
        const auto comma = no_proxy.find(',');
        std::string entry = lower(trim(no_proxy.substr(0, comma)));
        no_proxy = comma == std::string_view::npos ? std::string_view{} : no_proxy.substr(comma + 1);
        if (entry == "*") return true;
        // ".example.org" and "example.org" mean the same: the domain and its subdomains.
        if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
        if (entry.empty()) continue;
        if (host == entry) return true;
        // The character before the suffix has to be a dot. For entry "example.org",
        // "api.example.org" has one at index 15 - 11 - 1 = 3 and matches; "notexample.org" has "t"
        // at index 2 and does not.
        if (host.size() > entry.size() && host.ends_with(entry) && host[host.size() - entry.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string effective_proxy(const Request& request, const EnvLookup& env) {
    ProxySettings p = request.proxy;
    if (p.mode == ProxySettings::Mode::environment) {
        const std::string url = request.url;
        const auto colon = url.find("://");
        // Lower-cased because the scheme is compared with lower-case names; an address without
        // "://" can only get the general proxy.
        p = proxy_from_environment(colon == std::string::npos ? "" : lower(url.substr(0, colon)), env);
    }
    if (p.mode != ProxySettings::Mode::url || p.url.empty()) return {};
    if (bypasses_proxy(p.no_proxy, host_of(request.url))) return {};
    return p.url;
}

}  // namespace pellum::http
