/*
 * Tests how a proxy is chosen for an address and how long the choice is remembered. A fake desktop
 * supplies the settings and script answers, and a fake clock moves time, so no real settings are
 * read and no test waits. The expected path is: look in the cache, then read the user's settings,
 * then ask the automatic step if it is configured, then fall back to the static proxy, with an
 * empty map meaning a direct connection. The count of settings reads tells a cached result from a
 * fresh one. The cache outlives a single test, so the fixture clears it before and after.
 */
#include "net/proxy_resolver.h"

#include <gtest/gtest.h>

#include "fake_proxy_discovery.h"
#include "platform/clock.h"
#include "platform/seam.h"

namespace pellum::net {
namespace {

using namespace std::chrono_literals;
using platform::AutoProxyAnswer;
using test::FakeProxyDiscovery;

class ProxyResolution : public ::testing::Test {
protected:
    void SetUp() override { clear_proxy_cache(); }
    void TearDown() override { clear_proxy_cache(); }

    // The fakes are declared before the overrides that use them: members are constructed in this
    // order, so each override receives a ready object.
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<FakeProxyDiscovery> desktop = std::make_shared<FakeProxyDiscovery>();
    platform::Override<platform::Clock> use_clock{clock};
    platform::Override<platform::ProxyDiscovery> use_desktop{desktop};
};

const ProxyMap via_a{{"http", "http://a:1"}, {"https", "http://a:1"}};
const ProxyMap via_b{{"http", "http://b:2"}, {"https", "http://b:2"}};

TEST_F(ProxyResolution, StaticProxyUnlessTheHostIsBypassed) {
    // "intranet" has no dot and falls under <local>, files.corp.example falls under the wildcard,
    // and service.example matches neither, so it alone of the three hosts gets the proxy.
    desktop->config = test::static_proxy("a:1", "<local>;*.corp.example");
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/x"), via_a);
    EXPECT_EQ(resolve_windows_proxies_for_url("https://intranet/x"), ProxyMap{});
    EXPECT_EQ(resolve_windows_proxies_for_url("https://files.corp.example/x"), ProxyMap{});
    // an address without a host never matches a bypass list: it gets the proxy
    EXPECT_EQ(resolve_windows_proxies_for_url("https:///only-a-path"), via_a);
}

TEST_F(ProxyResolution, ScriptAnswerComesFirstAndIsAskedForTheWholeAddress) {
    // The static proxy differs from the script's on purpose: if the script were ignored, the
    // result would be via_b.
    desktop->config = test::static_proxy("b:2");
    desktop->config->auto_config_url = "http://127.0.0.1:1/proxy.pac";
    desktop->answer = [](const std::string&) { return AutoProxyAnswer{true, "PROXY a:1; DIRECT", "", "", ""}; };
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example:8443/p?q=1"), via_a);
    ASSERT_EQ(desktop->asked_urls.size(), 1u);
    // The script gets the port, path and query too, although the cache goes by scheme and host.
    EXPECT_EQ(desktop->asked_urls[0], "https://service.example:8443/p?q=1");
    EXPECT_NE(desktop->agents[0].find("PellumByDravo/"), std::string::npos);
}

TEST_F(ProxyResolution, StaticProxyWhenTheScriptSaysDirectFailsOrBypasses) {
    desktop->config = test::static_proxy("b:2");
    desktop->config->auto_detect = true;
    // Three ways for the automatic step to yield nothing: success with an empty proxy, a failure,
    // and a proxy whose own bypass list names the host asked for.
    for (const AutoProxyAnswer& answer : {AutoProxyAnswer{true, "", "", "", ""}, AutoProxyAnswer{false, "", "", "404", ""},
                                          AutoProxyAnswer{true, "a:1", "service.example", "", ""}}) {
        desktop->answer = [answer](const std::string&) { return answer; };
        // The forced refresh is needed because the address is the same on each pass; otherwise the
        // second and third answers would be hidden by the cached first result.
        EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/", true), via_b);
    }
}

TEST_F(ProxyResolution, NoAutomaticStepWhenNeitherDetectionNorScriptIsConfigured) {
    desktop->config = test::static_proxy("");
    // This answer would produce via_a if it were asked, so the empty result and the empty list
    // together prove that the step was skipped.
    desktop->answer = [](const std::string&) { return AutoProxyAnswer{true, "a:1", "", "", ""}; };
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), ProxyMap{});
    EXPECT_TRUE(desktop->asked_urls.empty());
}

// 44,900 ms plus 100 ms is exactly 45 s after the first lookup, and at that age the entry is
// already stale. The lookup in between does not extend its life; if it did, the last call would
// see an entry 0.1 s old and still return via_a. The host is compared without regard to case.
TEST_F(ProxyResolution, CacheEntryIsFreshFor44Point9SecondsAndStaleAt45) {
    desktop->config = test::static_proxy("a:1");
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/one"), via_a);
    desktop->config = test::static_proxy("b:2");
    clock->advance(44900ms);
    // same scheme and host, other port and path: one entry
    EXPECT_EQ(resolve_windows_proxies_for_url("https://SERVICE.example:444/two?x"), via_a);
    clock->advance(100ms);
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/one"), via_b);
    EXPECT_EQ(desktop->config_reads, 2);
}

TEST_F(ProxyResolution, SchemesAreCachedApart) {
    desktop->config = test::static_proxy("a:1");
    resolve_windows_proxies_for_url("https://service.example/");
    resolve_windows_proxies_for_url("http://service.example/");
    EXPECT_EQ(desktop->config_reads, 2);
}

TEST_F(ProxyResolution, ForceRefreshAsksAgainAndReplacesTheEntry) {
    desktop->config = test::static_proxy("a:1");
    resolve_windows_proxies_for_url("https://service.example/");
    desktop->config = test::static_proxy("b:2");
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/", true), via_b);
    // The unforced call shows that the refresh stored its result: the new proxy comes back while
    // the read count stays at two.
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), via_b);
    EXPECT_EQ(desktop->config_reads, 2);
}

// An exception from the desktop does not reach the caller; it becomes a direct connection and is
// cached like a normal result. So the working settings are still ignored after 30 s and are picked
// up at 30 + 15 = 45 s.
TEST_F(ProxyResolution, FailureIsCachedAsDirectFor45Seconds) {
    desktop->throw_on_config = true;
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), ProxyMap{});
    desktop->throw_on_config = false;
    desktop->config = test::static_proxy("a:1");
    clock->advance(30s);
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), ProxyMap{});
    clock->advance(15s);
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), via_a);
}

TEST_F(ProxyResolution, NoSettingsMeansDirect) {
    desktop->config.reset();
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), ProxyMap{});
}

TEST_F(ProxyResolution, ChangingTheReturnedMapLeavesTheCacheAlone) {
    desktop->config = test::static_proxy("a:1");
    ProxyMap mine = resolve_windows_proxies_for_url("https://service.example/");
    // The caller owns the map it receives, so editing it must not alter what later callers get
    // from the cache.
    mine["https"] = "http://changed:9";
    EXPECT_EQ(resolve_windows_proxies_for_url("https://service.example/"), via_a);
}

TEST_F(ProxyResolution, ClearingTheCacheAsksTheSystemAgain) {
    desktop->config = test::static_proxy("a:1");
    resolve_windows_proxies_for_url("https://service.example/");
    clear_proxy_cache();
    resolve_windows_proxies_for_url("https://service.example/");
    EXPECT_EQ(desktop->config_reads, 2);
}

TEST_F(ProxyResolution, AnAddressThatCannotBeSplitFailsBeforeTheCache) {
    desktop->config = test::static_proxy("a:1");
    // The bracket of the IPv6 host is not closed. Unlike a desktop failure, this error goes to the
    // caller, and it is raised before the settings are read.
    EXPECT_THROW(resolve_windows_proxies_for_url("https://[::1/x"), std::invalid_argument);
    EXPECT_EQ(desktop->config_reads, 0);
}

}  // namespace
}  // namespace pellum::net
