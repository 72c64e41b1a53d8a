/*
 * Turns an address, headers and optional JSON into one platform request and its answer into a
 * CompatResponse. The address is checked first, then the request is filled in, with defaults for
 * port, path, method and agent. The platform layer feeds the body to a sink, which either passes
 * each chunk to the caller's callback or collects it. Status and headers come from the head that
 * the platform call returns.
 */
#include "net/system_request.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "net/proxy_resolver.h"
#include "net/spaced_json.h"
#include "net/url_parts.h"
#include "net/user_agent.h"
#include "platform/seam.h"
#include "platform/system_http.h"

namespace pellum::net {
namespace {

constexpr std::size_t stream_chunk = 262144;
constexpr std::size_t collect_chunk = 65536;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Searches the whole list for the capitalised spelling before trying the lower-case one, and
// passes over empty values.
std::string agent_text(const HeaderList& headers) {
    for (const char* name : {"User-Agent", "user-agent"})
        for (const auto& [key, value] : headers)
            if (key == name && !value.empty()) return value;
    return get_default_user_agent();
}

std::int64_t content_length(const std::map<std::string, std::string>& headers) {
    for (const auto& [name, value] : headers) {
        if (lower(name) != "content-length") continue;
        try {
            std::size_t used = 0;
            const long long n = std::stoll(value, &used);
            // Trailing characters make the length unknown, not an error: "12x" uses 2 of 3
            // characters and gives 0. The size serves only as information for the callback.
            return used == value.size() ? n : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// The proxy of the desktop's settings for the Linux path (not the environment's:
// the system path follows the system's configuration); WinINet finds its own.
std::string system_proxy_for(const std::string& url, const UrlParts& parts) {
    // A failed lookup gives the same empty text as a scheme without an entry, so it does not stop
    // the request.
    try {
        const ProxyMap proxies = resolve_windows_proxies_for_url(url);
        const auto entry = proxies.find(parts.scheme);
        return entry == proxies.end() ? std::string() : entry->second;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

CompatResponse _wininet_request(const std::string& url, std::string_view method, const HeaderList& headers,
                                const std::optional<nlohmann::ordered_json>& json_payload, double timeout_sec,
                                const StreamCallback& stream_callback, bool follow_redirects) {
    const UrlParts parts = parse_url(url);
    if (parts.scheme != "http" && parts.scheme != "https")
        throw std::invalid_argument("Skema URL tidak didukung: " + parts.scheme);
    if (parts.host.empty()) throw std::invalid_argument("Host URL tidak valid.");

    platform::SystemHttpRequest request;
    request.url = url;
    request.scheme = parts.scheme;
    request.host = parts.host;
    request.port = parts.port.value_or(parts.scheme == "https" ? 443 : 80);
    // An empty path becomes "/": with the query "a=1" the result is "/?a=1".
    request.object_name = (parts.path.empty() ? "/" : parts.path) + (parts.query.empty() ? "" : "?" + parts.query);
    request.method = method.empty() ? "GET" : upper(method);
    request.headers = headers;
    if (json_payload) {
        request.body = spaced_json_text(*json_payload);
        // A content type from the caller wins, in whatever letter case it was written.
        if (!has_header_ci(headers, "content-type")) request.headers.emplace_back("Content-Type", "application/json");
    }
    request.user_agent = agent_text(headers);
    // Seconds become milliseconds with a floor of five seconds: 20 gives 20000, while 0.5 gives
    // 500 and is raised to 5000.
    request.timeout_ms = std::max(5000, static_cast<int>(timeout_sec * 1000));
    request.system_proxy = system_proxy_for(url, parts);
    request.follow_redirects = follow_redirects;

    std::string body;
    // -1 means not looked up yet. The first chunk sets the total, and a value of 0 or more is
    // reused for later chunks.
    std::int64_t total = -1;
    const auto sink = [&](std::string_view chunk, const platform::SystemHttpHead& head) {
        if (total < 0) total = content_length(head.headers);
        if (stream_callback) stream_callback(chunk, total, head.status);
        else body.append(chunk);
    };
    const platform::SystemHttpHead head = platform::use<platform::SystemHttp>().request(
        request, stream_callback ? stream_chunk : collect_chunk, sink);
    // The url passed on is the one asked for, even when redirects were followed.
    return CompatResponse(head.status, std::move(body), head.headers, url);
}

}  // namespace pellum::net
