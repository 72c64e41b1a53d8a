/*
 * Translates the caller's arguments into one http::Request without sending it. The trusted roots
 * are looked up anew for each request, and the proxy stays at none unless ProxyUse::system yields
 * a non-empty address.
 */
#include "net/client_request.h"

#include <chrono>

#include "net/environment_proxy.h"
#include "net/trust_store.h"
#include "net/url_parts.h"

namespace pellum::net {
namespace {

// Fractions of a millisecond are cut off: 1.5 gives 1500, 0.0004 gives 0.
std::chrono::milliseconds millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// The map's proxy for the scheme, else the environment's; empty for direct.
std::string chosen_proxy(const ProxyMap& proxies, const std::string& scheme, const std::string& host) {
    // An entry wins even when its value is empty, so an empty string in the map forces a direct
    // connection despite the environment.
    if (const auto entry = proxies.find(scheme); entry != proxies.end()) return entry->second;
    return environment_proxy_for(scheme, host);
}

}  // namespace

http::Request client_request(const std::string& method, const std::string& url, const HeaderList& headers,
                             const std::optional<nlohmann::ordered_json>& json_payload, Timeout timeout,
                             const ProxyMap& proxies, ProxyUse use) {
    http::Request request;
    request.method = method;
    request.url = url;
    for (const auto& [name, value] : headers) request.headers.push_back({name, value});
    if (json_payload) {
        request.body = json_payload->dump();
        // A content type set by the caller, in any letter case, is kept.
        if (!has_header_ci(headers, "content-type")) request.headers.push_back({"Content-Type", "application/json"});
    }
    request.connect_timeout = millis(timeout.connect);
    request.total_timeout = std::chrono::milliseconds(0);
    // The read time-out goes to the idle limit, not to the total one.
    request.idle_timeout = millis(timeout.read);
    const platform::TrustAnchors anchors = active_trust_anchors();
    request.ca_file = anchors.ca_file;
    request.ca_dir = anchors.ca_dir;

    request.proxy = http::ProxySettings::none();
    if (use == ProxyUse::system) {
        // The address is parsed only for the proxy choice; a direct request skips this step.
        const UrlParts parts = parse_url(url);
        if (const std::string proxy = chosen_proxy(proxies, parts.scheme, parts.host); !proxy.empty())
            request.proxy = http::ProxySettings::at(proxy);
    }
    return request;
}

}  // namespace pellum::net
