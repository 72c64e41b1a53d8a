/*
 * Follows an installer link by hand, one address at a time, until one answers without a redirect.
 * Each address is tested for trust before it is contacted, then asked for its status and Location,
 * and a relative Location is resolved against the address that sent it. The caller receives an
 * address, not a file.
 */
#include "shell/updates/installer_source.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "http/url.h"
#include "net/client_request.h"
#include "net/proxy_resolver.h"
#include "net/shared_session.h"
#include "net/transport_error.h"
#include "net/trust_store.h"
#include "net/trusted_update_url.h"
#include "net/user_agent.h"

namespace pellum::shell {
namespace {

constexpr int kMaxRedirects = 10;

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// `location` read against `base`, as a browser would resolve it.
std::string resolve_location(const std::string& base, const std::string& location) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    char* joined = nullptr;
    // Setting a second URL on a handle that already has one resolves it against the first: base
    // path /a/b with Location "c" gives /a/c. The flag lets an unfamiliar scheme through the
    // parser, so that it is the trust test that refuses it.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_URL, &joined, 0) != CURLUE_OK)
        throw std::runtime_error("Alamat pengalihan installer tidak valid.");
    std::string text(joined);
    curl_free(joined);
    return text;
}

struct Head {
    long status = 0;
    std::optional<std::string> location;
};

// The status and Location of one address; the body, if any, is never read.
Head head_of(const std::string& url) {
    http::Request request = net::client_request("GET", url, {{"User-Agent", net::get_default_user_agent()}},
                                                std::nullopt, net::Timeout(15, 90),
                                                net::resolve_windows_proxies_for_url(url), net::ProxyUse::system);
    // The client must not follow on its own, or the next address would be contacted before the
    // loop has tested it.
    request.follow_redirects = false;
    std::optional<Head> seen;
    request.on_head = [&seen](long status, const http::Headers& headers) {
        http::Response response;
        response.headers = headers;
        seen = Head{status, response.header("Location")};
        return false;  // the status is all we need
    };
    request.on_body = [](std::string_view) { return true; };
    http::Result result = net::_get_session().send(std::move(request));
    // Looked at before `result`, because stopping the transfer from `on_head` may itself be
    // reported as a failure. The lines below serve the case where no head was seen: a real
    // transport error, or a response that came without the callback.
    if (seen) return *seen;
    if (!result.ok()) throw net::TransportError(result.error());
    return Head{result.response().status, result.response().header("Location")};
}

bool is_redirect(long status) {
    // Other 3xx codes, such as 300 and 304, are not followed and leave the address as the final
    // one.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

std::string trusted_installer_source(const std::string& url) {
    net::ensure_system_truststore();
    std::string current = url;
    for (int hop = 0;; ++hop) {
        // The starting address is tested here as well, and an untrusted one is refused before any
        // request goes to it.
        if (!net::is_trusted_update_url(current))
            throw std::runtime_error("Installer dialihkan ke server yang tidak resmi (" + http::origin_of(current) +
                                     "). Unduhan dibatalkan demi keamanan.");
        const Head head = head_of(current);
        // A redirect status without a Location names nowhere to go, so the current address is
        // returned.
        if (!is_redirect(head.status) || !head.location) return current;
        // `hop` counts the redirects already followed: ten are allowed, so up to eleven addresses
        // are asked, and a redirect from the eleventh throws.
        if (hop == kMaxRedirects) throw std::runtime_error("Terlalu banyak pengalihan alamat installer.");
        current = resolve_location(current, *head.location);
    }
}

}  // namespace pellum::shell
