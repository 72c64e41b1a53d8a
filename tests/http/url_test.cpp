/*
 * Pins down the string handling of the HTTP layer: query building, URL splitting, proxy selection
 * and masking of secrets. Most cases sit in tables whose failing row is printed with its input.
 * Proxy variables come from a map behind a lookup function, so the real environment plays no part.
 */
#include "http/url.h"

#include <gtest/gtest.h>

#include "http/failure_kind.h"
#include "http/proxy_choice.h"

namespace pellum::http {
namespace {

TEST(HttpUrl, BuildsQueriesWithEncodedValuesInOrder) {
    EXPECT_EQ(with_query("http://h/getUpdates", {{"offset", "1"}, {"timeout", "20"}}), "http://h/getUpdates?offset=1&timeout=20");
    // The URL already has a query, so the pair is joined with & instead of ?. The é is two bytes
    // in UTF-8, hence %C3%A9.
    EXPECT_EQ(with_query("http://h/p?a=1", {{"q", "a b&c/é"}}), "http://h/p?a=1&q=a%20b%26c%2F%C3%A9");
}

TEST(HttpUrl, OriginDropsUserPathQueryAndFragment) {
    // The origin keeps its letter case and port; the host is lower-cased and loses port and
    // brackets. In the last row the @ comes after the path has begun, so it marks no user.
    const struct { const char* url; const char* origin; const char* host; const char* user; } cases[] = {
        {"https://api.example.org/bot123:abc/sendMessage?x=1", "https://api.example.org", "api.example.org", ""},
        {"http://user:pw@Proxy.Corp:3128/", "http://Proxy.Corp:3128", "proxy.corp", "user:pw"},
        {"http://[::1]:8080/a#frag", "http://[::1]:8080", "::1", ""},
        {"127.0.0.1:9/x", "127.0.0.1:9", "127.0.0.1", ""},
        {"http://h/p@q", "http://h", "h", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(origin_of(c.url), c.origin) << c.url;
        EXPECT_EQ(host_of(c.url), c.host) << c.url;
        EXPECT_EQ(userinfo_of(c.url), c.user) << c.url;
    }
}

TEST(HttpProxyChoice, NoProxyListMatchesNamesSuffixesAndStar) {
    // An entry covers the name itself and names below it at a dot, so example.com does not cover
    // badexample.com. A leading dot, spaces and letter case make no difference.
    const struct { const char* list; const char* host; bool direct; } cases[] = {
        {"*", "anything", true},
        {"localhost,127.0.0.1", "127.0.0.1", true},
        {"example.com", "a.example.com", true},
        {".example.com", "a.example.com", true},
        {".example.com", "example.com", true},
        {"example.com", "badexample.com", false},
        {" corp.local , other", "x.CORP.local", true},
        {"Svc.Example.COM", "api.svc.example.com", true},
        {"LOCALHOST", "localhost", true},
        {"", "example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(bypasses_proxy(c.list, c.host), c.direct) << c.list << " / " << c.host;
}

TEST(HttpProxyChoice, EnvironmentIsReadAsLibcurlReadsIt) {
    std::map<std::string, std::string> env;
    const EnvLookup lookup = [&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    // Capital HTTP_PROXY is passed over because a CGI server can fill it from a request's Proxy
    // header.
    env = {{"HTTP_PROXY", "http://ignored:1"}};
    EXPECT_EQ(proxy_from_environment("http", lookup).mode, ProxySettings::Mode::direct);
    env = {{"HTTPS_PROXY", "http://p:8080"}, {"NO_PROXY", "local"}};
    const ProxySettings https = proxy_from_environment("https", lookup);
    EXPECT_EQ(https.url, "http://p:8080");
    EXPECT_EQ(https.no_proxy, "local");
    // The fallback when the scheme has no variable of its own.
    env = {{"all_proxy", "socks5h://s:1080"}};
    EXPECT_EQ(proxy_from_environment("http", lookup).url, "socks5h://s:1080");

    env = {{"https_proxy", "http://p:8080"}, {"no_proxy", "svc.local"}};
    EXPECT_EQ(effective_proxy(Request::get("https://api.svc.local/x"), lookup), "");
    EXPECT_EQ(effective_proxy(Request::get("https://elsewhere/x"), lookup), "http://p:8080");
    Request direct = Request::get("https://elsewhere/x");
    direct.proxy = ProxySettings::none();
    EXPECT_EQ(effective_proxy(direct, lookup), "");
}

TEST(HttpFailureKind, ScrubMasksEverySecretCopy) {
    EXPECT_EQ(scrubbed("a /bot1:x/y and /bot1:x/y", {"/bot1:x/y"}), "a *** and ***");
    // A lone slash is too common to mask, even when listed as a secret.
    EXPECT_EQ(scrubbed("path /", {"/"}), "path /");
}

}  // namespace
}  // namespace pellum::http
