/*
 * Tables of examples for the two text formats in the system's proxy settings: the proxy text,
 * which becomes a map from scheme to proxy address, and the bypass list, which decides whether a
 * host skips the proxy. Each row is run as its own test through a parameterised fixture, so a new
 * rule needs just a new row. The functions work on plain strings, so no setup or order of tests is
 * involved.
 */
#include "net/proxy_string.h"

#include <gtest/gtest.h>

namespace pellum::net {
namespace {

struct GrammarCase {
    const char* text;
    const char* scheme;
    ProxyMap expected;
};

class ProxyGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(ProxyGrammar, ReadsTheSystemsProxyText) {
    const auto& c = GetParam();
    EXPECT_EQ(_parse_windows_proxy_string(c.text, c.scheme), c.expected) << "text: " << c.text;
}

// An empty map stands for a direct connection, or for text that holds no usable proxy.
const ProxyMap none{};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyGrammar,
    ::testing::Values(
        GrammarCase{"http=10.0.0.1:8080;https=10.0.0.1:8443", "https",
                    {{"http", "http://10.0.0.1:8080"}, {"https", "http://10.0.0.1:8443"}}},
        GrammarCase{"PROXY 10.0.0.1:8080; DIRECT", "https",
                    {{"http", "http://10.0.0.1:8080"}, {"https", "http://10.0.0.1:8080"}}},
        GrammarCase{"10.0.0.1:3128", "https", {{"http", "http://10.0.0.1:3128"}, {"https", "http://10.0.0.1:3128"}}},
        GrammarCase{"DIRECT", "https", none},
        GrammarCase{"", "https", none},
        GrammarCase{"   \r\n ", "https", none},
        // the first plain address wins; the second is never used
        GrammarCase{"10.0.0.1:1;10.0.0.2:2", "https", {{"http", "http://10.0.0.1:1"}, {"https", "http://10.0.0.1:1"}}},
        GrammarCase{"SOCKS 10.0.0.9:1080", "https",
                    {{"http", "socks5://10.0.0.9:1080"}, {"https", "socks5://10.0.0.9:1080"}}},
        GrammarCase{"socks=socks4://10.0.0.9:1080", "https",
                    {{"http", "socks4://10.0.0.9:1080"}, {"https", "socks4://10.0.0.9:1080"}}},
        GrammarCase{"socks=10.0.0.9:1080", "https",
                    {{"http", "socks5://10.0.0.9:1080"}, {"https", "socks5://10.0.0.9:1080"}}},
        GrammarCase{"HTTPS 10.0.0.1:8443", "https", {{"https", "http://10.0.0.1:8443"}}},
        GrammarCase{"HTTP 10.0.0.1:8080", "https", {{"http", "http://10.0.0.1:8080"}}},
        GrammarCase{"HTTP 10.0.0.1:8080", "http", {{"http", "http://10.0.0.1:8080"}, {"https", "http://10.0.0.1:8080"}}},
        GrammarCase{"PROXY 10.0.0.1:1; HTTPS 10.0.0.2:2", "https",
                    {{"http", "http://10.0.0.1:1"}, {"https", "http://10.0.0.2:2"}}},
        // key=value replaces, and the last one wins
        GrammarCase{"10.0.0.1:1;http=10.0.0.3:3;http=10.0.0.4:4", "https",
                    {{"http", "http://10.0.0.4:4"}, {"https", "http://10.0.0.1:1"}}},
        GrammarCase{"ftp=10.0.0.1:21", "https", none},
        GrammarCase{"http=", "https", none},
        GrammarCase{"https=  ;", "https", none},
        // a keyword not followed by a blank and an address is a plain address
        GrammarCase{"SOCKS5 10.0.0.9:1080", "https",
                    {{"http", "http://SOCKS5 10.0.0.9:1080"}, {"https", "http://SOCKS5 10.0.0.9:1080"}}},
        // keywords in any case; the address keeps its case
        GrammarCase{"proxy Proxy.Corp:8080", "https",
                    {{"http", "http://Proxy.Corp:8080"}, {"https", "http://Proxy.Corp:8080"}}},
        GrammarCase{"PROXY https=p:1", "https", {{"https", "http://p:1"}}},
        // only ";" and line breaks separate; a comma does not
        GrammarCase{"a:1,b:2", "https", {{"http", "http://a:1,b:2"}, {"https", "http://a:1,b:2"}}},
        GrammarCase{"http=a:1\r\nhttps=b:2", "https", {{"http", "http://a:1"}, {"https", "http://b:2"}}},
        GrammarCase{"https://secure.proxy:443", "https",
                    {{"http", "https://secure.proxy:443"}, {"https", "https://secure.proxy:443"}}},
        GrammarCase{" Https=a:1 ", "https", {{"https", "http://a:1"}}}));

// bypass is the whole list, not a single entry, and an empty list matches nothing.
struct BypassCase {
    const char* host;
    const char* bypass;
    bool matches;
};

class BypassList : public ::testing::TestWithParam<BypassCase> {};

TEST_P(BypassList, MatchesHostsAsTheSystemDoes) {
    const auto& c = GetParam();
    EXPECT_EQ(_host_matches_bypass(c.host, c.bypass), c.matches) << c.host << " vs " << c.bypass;
}

// <local> means a host without a dot. "*.corp.example" covers corp.example itself and names below
// it but not xcorp.example, while ".corp.example" is a plain suffix that leaves out the bare
// domain. A star elsewhere is not a wildcard: "*" and "10.1.*" match only a host spelled exactly
// that way. Letter case is ignored, and an empty host does not match even "<local>;*". Here a
// comma separates entries as well as a semicolon, unlike in the proxy text, and empty entries are
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BypassList,
    ::testing::Values(BypassCase{"intranet", "<local>", true}, BypassCase{"intra.net", "<local>", false},
                      BypassCase{"corp.example", "*.corp.example", true},
                      BypassCase{"a.b.corp.example", "*.corp.example", true},
                      BypassCase{"xcorp.example", "*.corp.example", false},
                      BypassCase{"a.corp.example", ".corp.example", true},
                      BypassCase{"corp.example", ".corp.example", false},
                      BypassCase{"Host.Example", "host.EXAMPLE", true},
                      BypassCase{"", "<local>;*", false}, BypassCase{"host", "", false},
                      BypassCase{"anything.example", "*", false}, BypassCase{"*", "*", true},
                      BypassCase{"10.1.2.3", "10.1.*", false}, BypassCase{"10.1.*", "10.1.*", true},
                      BypassCase{"b.example", "a.example, b.example", true},
                      BypassCase{"b.example", "a.example;;  ;b.example", true},
                      BypassCase{"c.example", "a.example;b.example", false}));

}  // namespace
}  // namespace pellum::net
