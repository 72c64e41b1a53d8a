/*
 * Decides whether an update address is https and lies on an allowed domain or below it. libcurl
 * parses the address, so the test works on its real host and not on a text search.
 */
#include "net/trusted_update_url.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <string>

#include "config/settings.h"
#include "text/whitespace.h"

namespace pellum::net {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlTextDeleter {
    void operator()(char* p) const { curl_free(p); }
};

std::string part_of(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    // Lower-cased below, so the allowed domains must be in lower case to match.
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || !raw) return {};
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    std::string text(raw);
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool is_trusted_update_url(std::string_view url) {
    try {
        auto text = std::string(text::trim(url));
        if (text.empty()) return false;
        std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
        // Without flags libcurl adds no default scheme, so "dravo.id/x" is refused.
        if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
        if (part_of(parsed.get(), CURLUPART_SCHEME) != "https") return false;
        auto host = part_of(parsed.get(), CURLUPART_HOST);
        if (host.empty()) return false;
        for (const auto& domain : config::settings().ALLOWED_DRAVO_DOMAINS) {
            if (domain.empty()) continue;  // an empty entry must not trust every name ending in "."
            // The added dot keeps the match on a label boundary: for "dravo.id", "cdn.dravo.id"
            // passes and "xdravo.id" does not.
            if (host == domain || ends_with(host, "." + domain)) return true;
        }
        return false;
    } catch (...) {
        // An exception, even from loading the settings, counts as a refusal.
        return false;
    }
}

}  // namespace pellum::net
