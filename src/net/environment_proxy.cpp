/*
 * Looks up proxies in the process environment. Every lookup takes the first non-empty variable of
 * a list, so the order of names in a list is their precedence.
 */
#include "net/environment_proxy.h"

#include <cstdlib>
#include <initializer_list>

#include "http/proxy_choice.h"

namespace pellum::net {
namespace {

std::string first_set(std::initializer_list<const char*> names) {
    // A variable set to an empty text counts as unset, so the next name still gets its chance.
    for (const char* name : names)
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

}  // namespace

bool environment_names_proxy() {
    return !first_set({"HTTP_PROXY", "HTTPS_PROXY", "http_proxy", "https_proxy"}).empty();
}

std::string environment_proxy_for(std::string_view scheme, std::string_view host) {
    std::string proxy;
    if (scheme == "http") proxy = first_set({"http_proxy", "HTTP_PROXY"});
    else if (scheme == "https") proxy = first_set({"https_proxy", "HTTPS_PROXY"});
    if (proxy.empty()) proxy = first_set({"all_proxy", "ALL_PROXY"});
    if (proxy.empty()) return {};
    if (http::bypasses_proxy(first_set({"no_proxy", "NO_PROXY"}), host)) return {};
    return proxy;
}

}  // namespace pellum::net
