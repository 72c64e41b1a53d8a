/*
 * Sends one request by up to three routes and returns the first usable answer: the shared session
 * with the system's proxy, a new session without a proxy, then the system's own HTTP path. In the
 * first two a response with any status but 407 is usable, in the last any positive status. When no
 * route succeeds, the caller gets the error of the first one, and later failures are dropped or
 * only printed.
 */
#include "net/resilient_request.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>

#include "net/client_request.h"
#include "net/environment_proxy.h"
#include "net/proxy_resolver.h"
#include "net/shared_session.h"
#include "net/system_request.h"
#include "net/transport_error.h"
#include "net/trust_store.h"
#include "net/url_parts.h"
#include "net/user_agent.h"

namespace pellum::net {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

CompatResponse compat(const http::Response& response, const std::string& url) {
    std::map<std::string, std::string> headers;
    // Header names are map keys here, so of several headers with the same name only the last value
    // is kept.
    for (const auto& h : response.headers) headers[h.name] = h.value;
    return CompatResponse(static_cast<int>(response.status), response.body, std::move(headers), url);
}

bool answered_without_proxy_challenge(const http::Result& result) {
    // A 404 or 500 is an answer to hand back; 407 comes from a proxy, not from the server asked
    // for.
    return result.ok() && result.response().status != 407;
}

// The first stage's failure as the caller will see it; a 407 inside the tunnel
// set-up counts as a 407 answer.
std::exception_ptr first_error_of(const http::Result& result) {
    if (result.ok()) return std::make_exception_ptr(ConnectionError(PROXY_AUTH_REQUIRED_TEXT));
    TransportError error(result.error());
    if (error.is_proxy_authentication()) return std::make_exception_ptr(ConnectionError(PROXY_AUTH_REQUIRED_TEXT));
    // Copied as a TransportError, so the caller can catch that type when it is rethrown at the
    // end.
    return std::make_exception_ptr(error);
}

bool direct_retry_may_help(const http::Result& result) {
    // A response that gets this far is a 407, so the connection itself worked and the direct retry
    // is skipped.
    if (result.ok()) return false;
    const TransportError error(result.error());
    return error.is_connection_failure() && !error.is_proxy_authentication();
}

}  // namespace

double system_stage_timeout(Timeout timeout) {
    const double read = timeout.read > 0 ? timeout.read : 20;
    // A read limit of 5 becomes 12, 30 stays 30, and 0 or less becomes 20.
    return std::max(12.0, read);
}

CompatResponse resilient_request(std::string_view method_in, const std::string& url, const HeaderList& headers,
                                 const std::optional<nlohmann::ordered_json>& json_payload, Timeout timeout) {
    ensure_system_truststore();
    const std::string method = method_in.empty() ? "GET" : upper(method_in);
    // The caller's headers are laid over the default, so a "User-Agent" of its own replaces this
    // one.
    const HeaderList request_headers = merged_headers({{"User-Agent", get_default_user_agent()}}, headers);
    HttpSession& session = _get_session();
    // Outside any try block, so a URL that cannot be split throws before anything is sent.
    const ProxyMap proxies = resolve_windows_proxies_for_url(url);

    // Stage 1: the shared session through the system's proxy.
    const http::Result first =
        session.send(client_request(method, url, request_headers, json_payload, timeout, proxies, ProxyUse::system));
    if (answered_without_proxy_challenge(first)) return compat(first.response(), url);
    const std::exception_ptr first_error = first_error_of(first);

    // Stage 2: once directly, when a proxy was involved and the connection failed.
    const bool proxy_involved = !proxies.empty() || environment_names_proxy();
    // Without a proxy, a direct retry would only repeat the first stage. Environment variables
    // count too, since the resolved map does not show them.
    if (proxy_involved && direct_retry_may_help(first)) {
        try {
            // Clears the answers for all hosts, so later requests ask the system again instead of
            // reusing a proxy that just failed.
            clear_proxy_cache();
            HttpSession direct_session(get_default_user_agent());
            // Uses its own fixed limits instead of the caller's `timeout`.
            const http::Result retry = direct_session.send(
                client_request(method, url, request_headers, json_payload, Timeout(8, 16), {}, ProxyUse::direct));
            if (answered_without_proxy_challenge(retry)) return compat(retry.response(), url);
        } catch (const std::exception&) {
            // dropped: the caller hears of the first stage only
        }
    }

    // Stage 3: the system's own HTTP path.
    try {
        CompatResponse last = _wininet_request(url, method, request_headers, json_payload, system_stage_timeout(timeout));
        // A status of 0 or less is no answer and leads to the first error without a printed line.
        if (last.status_code > 0) return last;
    } catch (const std::exception& e) {
        std::cout << "[NET] Fallback WinINet juga gagal untuk " << address_for_text(url) << ": " << e.what()
                  << std::endl;
    }
    std::rethrow_exception(first_error);
}

}  // namespace pellum::net
