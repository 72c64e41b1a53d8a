// The three stages of a request against the rig: servers, tinyproxy, dead and silent ports.
#include "net/resilient_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "fake_proxy_discovery.h"
#include "net/proxy_resolver.h"
#include "net/system_request.h"
#include "net/transport_error.h"
#include "platform/seam.h"
#include "system_http_spy.h"
#include "test_settings.h"
#include "transport_rig.h"

namespace pellum::net {
namespace {

using test::FakeProxyDiscovery;
using test::SystemHttpSpy;
using test::TransportRig;

// Runs resilient_request and the system path beneath it against local servers and proxies,
// checking the answer or error the caller gets and also which stages ran. The desktop's proxy
// settings and the system HTTP path are replaced through platform seams, so call_count() shows
// whether the last stage was reached and config_reads shows whether the proxy cache survived. The
// rig is shared between tests, while the fakes are built anew for each one. SetUp therefore has to
// clear the environment, the proxy cache and the rig's request log before a test can count
// anything.
class ResilientRequest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both spellings go, since a proxy variable inherited from the developer's shell would
        // reroute requests meant to go direct.
        for (const char* name : {"HTTP_PROXY", "HTTPS_PROXY", "http_proxy", "https_proxy", "ALL_PROXY", "all_proxy", "NO_PROXY", "no_proxy"})
            ::unsetenv(name);
        // Cached proxies outlive a test, and one left here would hide the desktop settings the
        // next test installs.
        clear_proxy_cache();
        // Tests index seen() from 0 and check its size, so requests logged by earlier tests must
        // not remain.
        rig.forget_seen();
    }
    void TearDown() override {
        // These are the two variables that tests in this file set themselves; SetUp has already
        // removed the rest.
        for (const char* name : {"HTTP_PROXY", "https_proxy"}) ::unsetenv(name);
        clear_proxy_cache();
    }

    // The desktop's static proxy, as the user set it.
    void desktop_proxy(const std::string& proxy) { desktop->config = test::static_proxy(proxy); }
    // Tells whether a request left the proxy cache intact. The request reads the desktop settings
    // once; if the result is still cached, this lookup adds no read and the total is 1. If a
    // direct retry cleared the cache, the lookup reads again and the total is 2.
    int desktop_reads_after_one_more_lookup(const std::string& url) {
        resolve_windows_proxies_for_url(url);
        return desktop->config_reads;
    }

    pellum::test::TestSettings settings;
    TransportRig& rig = TransportRig::get();
    // The fakes are declared before the overrides that take them, because members are initialised
    // in declaration order.
    std::shared_ptr<FakeProxyDiscovery> desktop = std::make_shared<FakeProxyDiscovery>();
    std::shared_ptr<SystemHttpSpy> system_path = std::make_shared<SystemHttpSpy>();
    platform::Override<platform::ProxyDiscovery> use_desktop{desktop};
    platform::Override<platform::SystemHttp> use_system_path{system_path};
};

// An HTTP error status is an answer, not a transport failure, so it must trigger neither a retry
// nor the system path.
TEST_F(ResilientRequest, ErrorStatusesReturnAtTheFirstStage) {
    for (int status : {404, 500}) {
        const CompatResponse r = resilient_request("get", rig.http("/status/" + std::to_string(status)));
        EXPECT_EQ(r.status_code, status);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.text(), "status body");
    }
    EXPECT_EQ(system_path->call_count(), 0);
}

TEST_F(ResilientRequest, SendsTheBrowserUserAgentAndAJsonBody) {
    nlohmann::ordered_json payload;
    payload["nama"] = "Dravo";
    payload["n"] = 2;
    const CompatResponse r = resilient_request("POST", rig.http("/echo"), {{"X-App-Version", "26.12.2"}}, payload);
    EXPECT_EQ(r.status_code, 201);
    EXPECT_EQ(r.json()["nama"], "Dravo");
    EXPECT_EQ(r.url, rig.http("/echo"));
    const auto seen = rig.seen();
    // Fatal on purpose: the lines below index seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].content_type, "application/json");
    EXPECT_NE(seen[0].user_agent.find("PellumByDravo/"), std::string::npos);
}

TEST_F(ResilientRequest, GoesThroughTheDesktopsProxy) {
    auto& proxy = rig.open_proxy();
    desktop_proxy(proxy.address());
    EXPECT_EQ(resilient_request("GET", rig.http("/ok")).text(), "hello");
    EXPECT_EQ(resilient_request("GET", rig.https("/ok")).text(), "hello");  // a CONNECT tunnel
    // Plain HTTP goes through a proxy without a tunnel, so a CONNECT in the log comes from an
    // https request.
    EXPECT_NE(proxy.log().find("CONNECT"), std::string::npos);
    EXPECT_EQ(system_path->call_count(), 0);
}

// The first attempt fails at the proxy, not at the server, so a second attempt without the proxy
// can still succeed. The system path stays unused because that retry already gave an answer.
TEST_F(ResilientRequest, DeadProxyThenDirectRetrySucceedsAndClearsTheProxyCache) {
    desktop_proxy("127.0.0.1:" + std::to_string(rig.dead_port()));
    const CompatResponse r = resilient_request("GET", rig.http("/ok"));
    EXPECT_EQ(r.status_code, 200);
    EXPECT_EQ(r.text(), "hello");
    EXPECT_EQ(system_path->call_count(), 0);
    // the direct retry emptied the cache: the next lookup asks the desktop again
    EXPECT_EQ(desktop_reads_after_one_more_lookup(rig.http("/ok")), 2);
}

// libcurl itself ignores the upper-case HTTP_PROXY for http addresses, so the variable only takes
// effect if the request code reads it and passes it on.
TEST_F(ResilientRequest, UpperCaseHttpProxyCountsForTheFirstStageAndTheRetry) {
    auto& proxy = rig.open_proxy();
    ::setenv("HTTP_PROXY", proxy.url().c_str(), 1);
    // The query tells this request apart from the plain /ok requests that other tests send through
    // the same proxy.
    EXPECT_EQ(resilient_request("GET", rig.http("/ok?via=env")).text(), "hello");
    EXPECT_NE(proxy.log().find("/ok?via=env"), std::string::npos);

    ::setenv("HTTP_PROXY", ("http://127.0.0.1:" + std::to_string(rig.dead_port())).c_str(), 1);
    // HTTP_PROXY still names the dead port during the retry, so "hello" without a system call
    // means the retry ignored the variable.
    EXPECT_EQ(resilient_request("GET", rig.http("/ok")).text(), "hello");
    EXPECT_EQ(system_path->call_count(), 0);
}

// A 407 means the proxy is alive and wants credentials, so the direct retry is skipped and the
// system path gets the next try.
TEST_F(ResilientRequest, ProxyAuthenticationAnswerGoesStraightToTheSystemPath) {
    auto& proxy = rig.auth_proxy();
    desktop_proxy(proxy.address());
    // the system path offers the user's ticket; this proxy wants Basic, so it answers 407 again
    const CompatResponse r = resilient_request("GET", rig.http("/ok"));
    EXPECT_EQ(r.status_code, 407);
    ASSERT_EQ(system_path->call_count(), 1);
    EXPECT_EQ(system_path->calls[0].system_proxy, proxy.url());
    // The server saw nothing: both attempts stopped at the proxy, and none went around it.
    EXPECT_TRUE(rig.seen().empty());
    // no direct retry: the cache was never cleared
    EXPECT_EQ(desktop_reads_after_one_more_lookup(rig.http("/ok")), 1);
}

// For an https address the 407 answers the CONNECT, before any request is sent to the server.
// libcurl reports that as a failed transfer, not as a response, yet it must take the same route as
// a plain 407.
TEST_F(ResilientRequest, TunnelRefusedWith407IsTreatedAsA407Answer) {
    auto& proxy = rig.auth_proxy();
    desktop_proxy(proxy.address());
    const CompatResponse r = resilient_request("GET", rig.https("/ok"));
    EXPECT_EQ(r.status_code, 407);
    EXPECT_EQ(system_path->call_count(), 1);
    EXPECT_EQ(desktop_reads_after_one_more_lookup(rig.https("/ok")), 1);
}

TEST_F(ResilientRequest, After407TheSystemPathsAnswerIsReturned) {
    desktop_proxy(rig.auth_proxy().address());
    system_path->answer = test::system_answer(200, "via system");
    const CompatResponse r = resilient_request("GET", rig.https("/ok"), {}, std::nullopt, Timeout(4, 5));
    EXPECT_EQ(r.status_code, 200);
    EXPECT_EQ(r.text(), "via system");
    // Timeout(4, 5) reaches the system path as 12000 ms, longer than either value and longer than
    // their sum of 9 seconds.
    EXPECT_EQ(system_path->calls[0].timeout_ms, 12000);
}

// When the system path fails after a 407, the caller gets the 407 as an exception, and the system
// path's own error appears only in the log. The log names the server but drops path and query,
// which here carry a token and a chat id.
TEST_F(ResilientRequest, After407WithTheSystemPathFailingTheCallerGetsThe407Error) {
    desktop_proxy(rig.auth_proxy().address());
    system_path->answer = test::system_failure("WinINet HttpSendRequestW gagal ke 127.0.0.1 (WinError 12029)");
    const std::string secret_url = rig.http("/bot123456:SECRET/sendMessage?chat_id=42");
    testing::internal::CaptureStdout();
    try {
        resilient_request("GET", secret_url);
        // ADD_FAILURE lets the test run on to GetCapturedStdout. A fatal failure would return with
        // the capture still open, and the next CaptureStdout would abort.
        ADD_FAILURE() << "no error raised";
    } catch (const ConnectionError& e) {
        EXPECT_STREQ(e.what(), "HTTP 407 Proxy Authentication Required");
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[NET] Fallback WinINet juga gagal untuk " + rig.http("") + ": WinINet HttpSendRequestW"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("SECRET"), std::string::npos);
    EXPECT_EQ(out.find("chat_id"), std::string::npos);
}

// With no proxy in use the first attempt was already direct, so repeating it would gain nothing.
// The real system path is refused as well, and the first stage's error is the one raised.
TEST_F(ResilientRequest, RefusedWithoutAnyProxyGoesStraightToTheSystemPath) {
    ::setenv("https_proxy", "", 1);  // empty: no proxy
    desktop_proxy("");
    const std::string url = "http://127.0.0.1:" + std::to_string(rig.dead_port()) + "/bot42:SECRET/getUpdates?offset=7";
    testing::internal::CaptureStdout();
    try {
        resilient_request("GET", url);
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.error().kind, http::ErrorKind::connection_refused);
        EXPECT_NE(std::string(e.what()).find("Connection refused"), std::string::npos);
        // The exception text must leave out the path too, as callers may log it.
        EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
    EXPECT_EQ(out.find("offset"), std::string::npos) << out;
    EXPECT_EQ(system_path->call_count(), 1);
    EXPECT_EQ(desktop_reads_after_one_more_lookup(url), 1);  // no direct retry
}

TEST_F(ResilientRequest, SilentServerGivesAReadTimeOutAndNoDirectRetryBehindAProxy) {
    desktop_proxy(rig.open_proxy().address());
    // Failing at once keeps the system path from opening its own connection to the silent server,
    // which would spoil the count below.
    system_path->answer = test::system_failure("WinINet InternetReadFile terputus (WinError 12002)");
    // The rig's counter runs on across tests, so only the difference from here means anything.
    const int before = rig.silent_connections();
    try {
        resilient_request("GET", rig.silent_url("/never"), {}, std::nullopt, Timeout(2, 1));
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.error().kind, http::ErrorKind::read_timeout);
        EXPECT_NE(std::string(e.what()).find("ReadTimeout"), std::string::npos);
    }
    EXPECT_EQ(rig.silent_connections() - before, 1);  // only the proxy's connection: no direct retry
    EXPECT_EQ(system_path->call_count(), 1);
}

// A 500 from the system path is returned as it is. Status 0 means that no HTTP answer arrived, so
// the first stage's error is raised instead.
TEST_F(ResilientRequest, StageThreeAnswersAreReturnedWhateverTheStatusButStatusZeroIsAFailure) {
    desktop_proxy("");
    const std::string url = "http://127.0.0.1:" + std::to_string(rig.dead_port()) + "/x";
    system_path->answer = test::system_answer(500, "server error");
    EXPECT_EQ(resilient_request("GET", url).status_code, 500);
    system_path->answer = test::system_answer(0, "");
    EXPECT_THROW(resilient_request("GET", url), TransportError);
}

// The system stage rejects the scheme before it reaches the platform call: its message is in the
// log, but the spy counts nothing. The caller still gets the first stage's error.
TEST_F(ResilientRequest, UnusableSchemeStillRaisesTheFirstStagesError) {
    desktop_proxy("");
    testing::internal::CaptureStdout();
    try {
        resilient_request("GET", "ftp://127.0.0.1/file");
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.error().kind, http::ErrorKind::invalid_address);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Skema URL tidak didukung: ftp"), std::string::npos);
    EXPECT_EQ(system_path->call_count(), 0);
}

// The bracket of the IPv6 host is never closed. The std::invalid_argument reaches the caller as it
// is, not wrapped in a TransportError.
TEST_F(ResilientRequest, AnAddressThatCannotBeSplitFailsBeforeAnyStage) {
    EXPECT_THROW(resilient_request("GET", "https://[::1/x"), std::invalid_argument);
    EXPECT_EQ(system_path->call_count(), 0);
}

TEST_F(ResilientRequest, TheSharedSessionServesThreadsAtOnce) {
    desktop_proxy("");
    // Set before the thread starts, because the spy reads answer outside its lock.
    system_path->answer = test::system_failure("not tried here");
    // Read before the thread starts; otherwise its connection might already be counted and the
    // wait loop would never end.
    const int before = rig.silent_connections();
    std::thread slow([&] {
        EXPECT_THROW(resilient_request("GET", rig.silent_url("/hangs"), {}, std::nullopt, Timeout(2, 2)), TransportError);
    });
    while (rig.silent_connections() == before) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(resilient_request("GET", rig.http("/ok")).text(), "hello");
    // The slow request holds on for its 2 second read timeout, so a session that served one
    // request at a time would exceed this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));  // not queued behind the slow one
    // The checks above are non-fatal so that this line is always reached: destroying a thread that
    // was not joined ends the program.
    slow.join();
}

// The system path itself (the second libcurl path on Linux), against the rig.
class SystemPath : public ResilientRequest {};

// A fragment is never sent to a server, and an address without a path must still ask for "/". The
// 404 for the bare address is the server's normal answer.
TEST_F(SystemPath, RequestsPathAndQueryWithoutFragmentAndSlashForNoPath) {
    EXPECT_EQ(_wininet_request(rig.http("/ok?q=1#frag")).text(), "hello");
    const std::string bare = rig.http("");
    EXPECT_EQ(_wininet_request(bare).status_code, 404);
    const auto seen = rig.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/ok?q=1");
    EXPECT_EQ(seen[1].target, "/");
    EXPECT_EQ(system_path->calls[0].object_name, "/ok?q=1");
}

// The caller's lower-case content-type must replace the default one, not join it, hence the count
// of 1. The body has a space after each colon and comma and keeps é as UTF-8, unlike nlohmann's
// default dump, which writes no spaces.
TEST_F(SystemPath, JsonBodyWithSpacedSeparatorsAndOneContentType) {
    nlohmann::ordered_json payload;
    payload["a"] = 1;
    payload["b"] = "é";
    const CompatResponse r =
        _wininet_request(rig.http("/echo"), "post", {{"content-type", "application/json; charset=utf-8"}}, payload);
    EXPECT_EQ(r.status_code, 201);
    EXPECT_EQ(r.text(), "{\"a\": 1, \"b\": \"é\"}");
    const auto seen = rig.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].content_type_count, 1);
    EXPECT_EQ(seen[0].content_type, "application/json; charset=utf-8");
    EXPECT_EQ(system_path->calls[0].method, "POST");
}

TEST_F(SystemPath, PostWithoutPayloadAndWithALargeOne) {
    EXPECT_EQ(_wininet_request(rig.http("/echo"), "POST").status_code, 201);
    nlohmann::ordered_json large;
    large["blob"] = std::string(200000, 'z');
    const auto start = std::chrono::steady_clock::now();
    // The 12 extra bytes are the JSON around the value: two braces, "blob" with its quotes (6),
    // colon, space and the value's two quotes.
    EXPECT_EQ(_wininet_request(rig.http("/echo"), "POST", {}, large).text().size(), 200000u + 12);
    // libcurl can wait one second for a 100 Continue before it sends a large body; the limit lies
    // just below that wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(SystemPath, UnusableAddressesAreValueErrors) {
    try {
        _wininet_request("ftp://127.0.0.1/x");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Skema URL tidak didukung: ftp");
    }
    try {
        // Three slashes leave the host empty.
        _wininet_request("http:///x");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Host URL tidak valid.");
    }
    EXPECT_EQ(system_path->call_count(), 0);
}

// Oversized headers cost only the header map; status and body must still come through.
TEST_F(SystemPath, HeadersBeyond16KiBLeaveTheMapEmptyButTheBodyIsRead) {
    const CompatResponse r = _wininet_request(rig.http("/long-headers"));
    EXPECT_EQ(r.status_code, 200);
    EXPECT_TRUE(r.headers.empty());
    EXPECT_EQ(r.text(), "body after long headers");
}

// Called directly, the system path lets the platform error through; resilient_request is what
// turns it into the first stage's error.
TEST_F(SystemPath, RefusedConnectionIsASystemError) {
    EXPECT_THROW(_wininet_request("http://127.0.0.1:" + std::to_string(rig.dead_port()) + "/"), platform::SystemHttpError);
}

TEST_F(SystemPath, StreamsChunksWithTheTotalAndStatus) {
    // Neither starting value can pass the checks below, so the callback must have run and
    // delivered the real ones.
    std::int64_t bytes = 0, total = -1;
    int status = 0;
    const CompatResponse r = _wininet_request(rig.http("/big"), "GET", {}, std::nullopt, 20,
                                              [&](std::string_view chunk, std::int64_t t, int s) {
                                                  EXPECT_LE(chunk.size(), 262144u);
                                                  bytes += static_cast<std::int64_t>(chunk.size());
                                                  total = t;
                                                  status = s;
                                              });
    // With a chunk callback the body goes only there and is not also collected in the response.
    EXPECT_TRUE(r.content.empty());
    EXPECT_EQ(bytes, static_cast<std::int64_t>(TransportRig::big_size));
    EXPECT_EQ(total, static_cast<std::int64_t>(TransportRig::big_size));
    EXPECT_EQ(status, 200);
    // The 256 KiB limit is also the chunk size asked of the platform layer.
    EXPECT_EQ(system_path->chunk_sizes.back(), 262144u);
}

}  // namespace
}  // namespace pellum::net
