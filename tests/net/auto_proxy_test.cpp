// Auto-proxy scripts and the desktop's proxy settings on Linux, against scripts
// served on 127.0.0.1 and GNOME settings in GSettings' memory backend. Scripts run
// in the helper program, which the build puts beside the test programs.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "net/proxy_resolver.h"
#include "net/resilient_request.h"
#include "platform/linux/auto_proxy.h"
#include "platform/linux/auto_proxy_helper.h"
#include "platform/linux/gnome_proxy_settings.h"
#include "platform/proxy_discovery.h"
#include "platform/seam.h"
#include "services/log.h"
#include "temp_folder.h"
#include "test_settings.h"
#include "transport_rig.h"

namespace pellum::platform {
namespace {

using net::test::TransportRig;

constexpr const char* agent = "Mozilla/5.0 PellumByDravo/26.12.2";

std::string proxy_script(const std::string& proxy_for_marked) {
    return "function FindProxyForURL(url, host) {\n"
           "  if (shExpMatch(url, \"*via-proxy*\")) return \"PROXY " + proxy_for_marked + "; DIRECT\";\n"
           "  if (host == \"intranet\") return \"DIRECT\";\n"
           "  return \"DIRECT\";\n"
           "}\n";
}

class AutoProxy : public ::testing::Test {
protected:
    // The rig is shared by the tests of this program, so requests recorded by an earlier test
    // would spoil the counts taken here.
    void SetUp() override { rig.forget_seen(); }
    TransportRig& rig = TransportRig::get();
    // An address at the rig's dead port, used as a detection address that gives no script. With an
    // empty path only scheme, host and port remain, which is the part an error text may show.
    std::string dead_address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(rig.dead_port()) + path;
    }
};

TEST_F(AutoProxy, ScriptAnswersForTheWholeAddress) {
    rig.set_pac(proxy_script("10.0.0.1:8080"));
    // The fields are the detection switch, the script address and, where given, the address used
    // for detection.
    const AutoProxySources sources{false, rig.http("/proxy.pac")};
    const AutoProxyAnswer marked = evaluate_auto_proxy("https://service.example/via-proxy?x=1", sources, agent);
    EXPECT_TRUE(marked.answered) << marked.error;
    EXPECT_EQ(marked.proxy, "PROXY 10.0.0.1:8080; DIRECT");
    const AutoProxyAnswer direct = evaluate_auto_proxy("https://service.example/other", sources, agent);
    EXPECT_TRUE(direct.answered);
    // A plain DIRECT comes back as an empty proxy with answered set. Only that flag tells it apart
    // from a failure, so callers have to look at it first.
    EXPECT_EQ(direct.proxy, "");
    ASSERT_FALSE(rig.seen().empty());
    EXPECT_EQ(rig.seen()[0].user_agent, agent);
}

TEST_F(AutoProxy, AutoDetectionComesFirstThenTheScriptAddress) {
    rig.set_pac(proxy_script("10.0.0.2:3128"));
    // Both addresses serve the same script, so the answer cannot show which one was used; the
    // number of fetches does.
    AutoProxySources sources{true, rig.http("/proxy.pac"), rig.http("/proxy.pac")};
    EXPECT_EQ(evaluate_auto_proxy("http://x.example/via-proxy", sources, agent).proxy, "PROXY 10.0.0.2:3128; DIRECT");
    EXPECT_EQ(rig.seen().size(), 1u);  // detection answered: the script address was not fetched
    sources.detect_url = dead_address("/wpad.dat");
    const AutoProxyAnswer answer = evaluate_auto_proxy("http://x.example/via-proxy", sources, agent);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.proxy, "PROXY 10.0.0.2:3128; DIRECT");
}

// Both sources fail here and the error has to tell about both: the 404 of the script address and
// the dead address of detection. Neither the path nor the query may appear in it, since a query
// can carry something private.
TEST_F(AutoProxy, FailuresAreReportedNotTakenAsDirect) {
    rig.set_pac("");  // the server answers 404
    const AutoProxySources both{true, rig.http("/proxy.pac?secret=1"), dead_address("/wpad.dat")};
    const AutoProxyAnswer answer = evaluate_auto_proxy("https://service.example/", both, agent);
    EXPECT_FALSE(answer.answered);
    EXPECT_NE(answer.error.find("HTTP 404"), std::string::npos) << answer.error;
    EXPECT_NE(answer.error.find(dead_address("")), std::string::npos) << answer.error;
    EXPECT_EQ(answer.error.find("secret"), std::string::npos);
    EXPECT_EQ(answer.error.find("wpad.dat"), std::string::npos);

    // A script cut off in the middle of a statement is fetched without trouble but cannot be
    // parsed, which has to be told apart from a failed download.
    rig.set_pac("function FindProxyForURL(url, host) { return ");
    const AutoProxyAnswer broken = evaluate_auto_proxy("https://service.example/", {false, rig.http("/proxy.pac")}, agent);
    EXPECT_FALSE(broken.answered);
    EXPECT_NE(broken.error.find("tidak dapat dibaca"), std::string::npos) << broken.error;

    // Without detection and without a script address there is nothing to ask, and that too is no
    // answer rather than direct.
    EXPECT_FALSE(evaluate_auto_proxy("https://service.example/", {}, agent).answered);
}

TEST_F(AutoProxy, ScriptIsFetchedWithoutTheUsersCredentials) {
    const AutoProxyAnswer answer =
        evaluate_auto_proxy("https://service.example/", {false, rig.http("/needs-login.pac")}, agent);
    EXPECT_FALSE(answer.answered);
    EXPECT_NE(answer.error.find("HTTP 401"), std::string::npos) << answer.error;
    const auto seen = rig.seen();
    // Exactly one request: the 401 must not lead to a second try that carries a login.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].authorization, "");
}

// The same script is served by both addresses, so only the check of the server's certificate can
// make the second one fail.
TEST_F(AutoProxy, ScriptOverHttpsIsVerified) {
    rig.set_pac(proxy_script("10.0.0.3:1"));
    EXPECT_TRUE(evaluate_auto_proxy("http://a.example/via-proxy", {false, rig.https("/proxy.pac")}, agent).answered);
    const AutoProxyAnswer stranger =
        evaluate_auto_proxy("http://a.example/via-proxy", {false, rig.stranger_https("/proxy.pac")}, agent);
    EXPECT_FALSE(stranger.answered);
    EXPECT_NE(stranger.error.find("SSL"), std::string::npos) << stranger.error;
}

TEST_F(AutoProxy, ALoopingOrGreedyScriptIsStoppedWhileAnotherThreadsScriptAnswers) {
    pellum::test::TempFolder folder;
    pellum::test::write_file(folder / "ok.pac", proxy_script("10.0.0.4:8080"));
    // Read from a file, so the rig sees only the hostile script's request and the wait below can
    // rely on it.
    const AutoProxySources working{false, "file://" + (folder / "ok.pac").string()};
    // The first uses up time, the second memory: joining 1048576 empty items puts the eight
    // letters between them 1048575 times, about 8 million characters for each turn of the loop.
    // The length added at the end makes each string different.
    const struct { const char* what; const char* script; } hostile[] = {
        {"loops", "function FindProxyForURL(url, host) { while (true) {} }"},
        {"grows", "function FindProxyForURL(url, host) { var a = []; while (true) a.push(new Array(1048576).join(\"xxxxxxxx\") + a.length); }"},
    };
    for (const auto& h : hostile) {
        // Cleared before the thread starts; otherwise the request of the first round would end the
        // wait of the second round at once.
        rig.forget_seen();
        rig.set_pac(h.script);
        AutoProxyAnswer stopped;
        std::chrono::steady_clock::duration stopped_after{};
        std::thread other([&] {
            const auto began = std::chrono::steady_clock::now();
            stopped = evaluate_auto_proxy("https://service.example/", {false, rig.http("/proxy.pac")}, agent);
            stopped_after = std::chrono::steady_clock::now() - began;
        });
        while (rig.seen().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the hostile script is running now

        const auto began = std::chrono::steady_clock::now();
        // Asked while the other script still runs, so the two evaluations overlap.
        const AutoProxyAnswer answer = evaluate_auto_proxy("https://service.example/via-proxy", working, agent);
        const auto took = std::chrono::steady_clock::now() - began;
        // The other thread writes stopped and stopped_after without a lock, so they may be read
        // only after the join.
        other.join();

        EXPECT_TRUE(answer.answered) << h.what << ": " << answer.error;
        EXPECT_EQ(answer.proxy, "PROXY 10.0.0.4:8080; DIRECT") << h.what;
        // The endless loop has run for about 0.2 of its 3 seconds by now. Waiting for it to end
        // would take some 2.8 seconds, well above this bound.
        EXPECT_LT(took, std::chrono::milliseconds(1500)) << h.what << ": waited for the other thread's script";
        // Stopped by its time, its processor time or its memory, whichever came first.
        EXPECT_FALSE(stopped.answered) << h.what;
        // Only the server's address is kept for a stopped script, without the path of the script.
        EXPECT_EQ(stopped.stopped_script, rig.http("")) << h.what << ": " << stopped.error;
        EXPECT_NE(stopped.error.find("skrip auto-proxy dihentikan"), std::string::npos) << h.what << ": " << stopped.error;
        EXPECT_LT(stopped_after, std::chrono::seconds(6)) << h.what;
    }
}

// The helpers of this process running now.
int running_helpers() {
    // Counts by parent process, so helpers started by another test program on the same machine are
    // left out.
    int count = 0;
    const std::string parent = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        // The line starts with the process number, the name in parentheses, the state and the
        // parent's number. Entries of /proc that are no process have no such file, and a process
        // may end during the walk; in both cases reading fails and the entry is skipped.
        std::ifstream stat(e.path() / "stat");
        std::string pid, name, state, ppid;
        if (stat >> pid >> name >> state >> ppid && name == "(pellum_pac)" && ppid == parent) ++count;
    }
    return count;
}

TEST_F(AutoProxy, AtMostAFewHelpersRunAtOnceAndTheOthersWaitWithinTheSameTime) {
    // An endless script keeps each helper busy until its limit, so the twelve requests below pile
    // up and have to compete for the places.
    rig.set_pac("function FindProxyForURL(url, host) { while (true) {} }");
    std::atomic<bool> done{false};
    std::atomic<int> most{0};
    std::thread watch([&] {
        while (!done) {
            // Sampled every 10 milliseconds, keeping the highest count seen.
            most = std::max(most.load(), running_helpers());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    constexpr int kAsking = 12;
    // Sized before the threads start, so each thread writes only to its own slot and the vectors
    // do not move meanwhile; no lock is needed.
    std::vector<AutoProxyAnswer> answers(kAsking);
    std::vector<std::chrono::steady_clock::duration> took(kAsking);
    std::vector<std::thread> asking;
    for (int i = 0; i < kAsking; ++i)
        asking.emplace_back([&, i] {
            const auto began = std::chrono::steady_clock::now();
            answers[i] = evaluate_auto_proxy("https://service.example/", {false, rig.http("/proxy.pac")}, agent);
            took[i] = std::chrono::steady_clock::now() - began;
        });
    for (auto& t : asking) t.join();
    // Set only after the last request has ended, so the watch covers the whole time in which
    // helpers can run.
    done = true;
    watch.join();

    // Shows that the watch recognises the helpers at all. If it counted none, the upper bound
    // below would hold without proving anything.
    EXPECT_GE(most, 1);
    EXPECT_LE(most, static_cast<int>(AUTO_PROXY_HELPERS_AT_ONCE));
    // A script that waited its turn runs only for what is left of its time.
    for (int i = 0; i < kAsking; ++i) {
        EXPECT_FALSE(answers[i].answered);
        // Waiting and running share one limit of 3 seconds. A full wait followed by a full run
        // would take 6 and break this bound.
        EXPECT_LT(took[i], std::chrono::seconds(5)) << answers[i].error;
        // Either the script got a place and was stopped while running, or its time ran out before
        // a place was free. Which request meets which end depends on the order of the threads.
        const bool stopped = answers[i].error.starts_with("skrip auto-proxy dihentikan: berjalan lebih dari 3 detik");
        const bool no_turn = answers[i].error.starts_with("skrip auto-proxy tidak dijalankan: menunggu giliran lebih dari 3 detik");
        EXPECT_TRUE(stopped || no_turn) << answers[i].error;
    }
}

// GNOME's settings, written into GSettings' memory backend by the test.
class GnomeProxySettings : public ::testing::Test {
protected:
    // GLib chooses the backend once for the process, at first use, so the variable has to be set
    // before any settings object exists. It keeps the tests away from the desktop's real settings.
    static void SetUpTestSuite() { ::setenv("GSETTINGS_BACKEND", "memory", 1); }

    void SetUp() override {
        // g_settings_new ends the whole program when the schema is missing, so the schema is
        // looked up first and the test skipped. The source itself can be null where no schemas are
        // installed.
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE) : nullptr;
        if (!schema) GTEST_SKIP() << "the GNOME proxy schema is not installed";
        g_settings_schema_unref(schema);
        settings = g_settings_new("org.gnome.system.proxy");
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, and then there is nothing to reset or release.
        if (!settings) return;
        // The memory backend lives as long as the process, so values left behind would show up in
        // the next test.
        for (const char* child : {"http", "https", "socks"}) {
            GSettings* c = g_settings_get_child(settings, child);
            g_settings_reset(c, "host");
            g_settings_reset(c, "port");
            g_object_unref(c);
        }
        for (const char* key : {"mode", "autoconfig-url", "ignore-hosts"}) g_settings_reset(settings, key);
        g_object_unref(settings);
    }
    void set_child(const char* child, const char* host, int port) {
        // The child is a new reference owned by the caller, hence the unref at the end.
        GSettings* c = g_settings_get_child(settings, child);
        g_settings_set_string(c, "host", host);
        g_settings_set_int(c, "port", port);
        g_object_unref(c);
    }

    GSettings* settings = nullptr;
};

TEST_F(GnomeProxySettings, ManualProxiesWithIgnoredHostsAsBypassList) {
    g_settings_set_string(settings, "mode", "manual");
    set_child("http", "proxy.corp", 8080);
    set_child("https", "secure.corp", 8443);
    set_child("socks", "socks.corp", 1080);
    // The closing null marks the end of the list for g_settings_set_strv, which is given no
    // length.
    const char* ignored[] = {"localhost", "*.corp.example", nullptr};
    g_settings_set_strv(settings, "ignore-hosts", ignored);
    const auto config = read_gnome_proxy_settings();
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->auto_detect);
    // Each kind of proxy becomes "kind=host:port", joined by semicolons in the order http, https,
    // socks. The ignored hosts are joined the same way, with their wildcards kept.
    EXPECT_EQ(config->proxy, "http=proxy.corp:8080;https=secure.corp:8443;socks=socks.corp:1080");
    EXPECT_EQ(config->bypass, "localhost;*.corp.example");
}

// Mode auto has two meanings, told apart by the script address alone: with one, that script is
// used and detection stays off; with an empty one, detection is on.
TEST_F(GnomeProxySettings, AutomaticWithScriptAddressOrDetection) {
    g_settings_set_string(settings, "mode", "auto");
    g_settings_set_string(settings, "autoconfig-url", "http://config.corp/proxy.pac");
    auto config = read_gnome_proxy_settings();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->auto_config_url, "http://config.corp/proxy.pac");
    EXPECT_FALSE(config->auto_detect);
    g_settings_set_string(settings, "autoconfig-url", "");
    config = read_gnome_proxy_settings();
    EXPECT_TRUE(config->auto_detect);
    EXPECT_TRUE(config->proxy.empty());
}

// The host and port stay stored when the mode is none, so the mode has to decide, not the presence
// of a host. The result is still a configuration, only an empty one.
TEST_F(GnomeProxySettings, NoneMeansDirectEvenWithHostsLeftOver) {
    g_settings_set_string(settings, "mode", "none");
    set_child("http", "proxy.corp", 8080);
    const auto config = read_gnome_proxy_settings();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->proxy.empty());
    EXPECT_TRUE(config->auto_config_url.empty());
    EXPECT_FALSE(config->auto_detect);
}

TEST_F(GnomeProxySettings, ARequestGoesThroughTheProxyTheDesktopsScriptNames) {
    pellum::test::TestSettings program_settings;
    TransportRig& rig = TransportRig::get();
    // The proxy has to be open before the script is written, because the script names its address.
    auto& proxy = rig.open_proxy();
    rig.set_pac("function FindProxyForURL(url, host) { return \"PROXY " + proxy.address() + "\"; }");
    g_settings_set_string(settings, "mode", "auto");
    g_settings_set_string(settings, "autoconfig-url", rig.http("/proxy.pac").c_str());
    // The answer of an earlier test for the same host could otherwise be used in place of this
    // script. The second call, at the end, keeps this proxy from reaching later tests.
    net::clear_proxy_cache();
    const net::CompatResponse r = net::resilient_request("GET", rig.http("/ok?through=script"));
    EXPECT_EQ(r.text(), "hello");
    // A direct request would bring back "hello" too; only the proxy's own log proves the way it
    // took.
    EXPECT_NE(proxy.log().find("/ok?through=script"), std::string::npos);
    net::clear_proxy_cache();
}

TEST_F(GnomeProxySettings, AStoppedScriptMeansDirectIsCachedAndLoggedOnce) {
    pellum::test::TestSettings program_settings;
    std::vector<std::string> lines;
    std::mutex lines_lock;
    services::set_log_stream_callback([&](const std::string& line, const std::string&) {
        // The log may call back from another thread, so the lines are guarded on both sides.
        std::lock_guard guard(lines_lock);
        lines.push_back(line);
    });
    TransportRig& rig = TransportRig::get();
    rig.set_pac("function FindProxyForURL(url, host) { while (true) {} }");
    g_settings_set_string(settings, "mode", "auto");
    g_settings_set_string(settings, "autoconfig-url", rig.http("/proxy.pac").c_str());
    net::clear_proxy_cache();
    rig.forget_seen();

    // This call runs the script until it is stopped. The empty result means direct, so the caller
    // can go on without a proxy.
    EXPECT_TRUE(net::resolve_windows_proxies_for_url("https://a.example/one").empty());
    // Another path and query on the same host: the stopped result is reused, which spares a
    // further wait for the limit.
    EXPECT_TRUE(net::resolve_windows_proxies_for_url("https://a.example/two?x=1").empty());
    EXPECT_EQ(rig.seen().size(), 1u) << "the cached answer serves the same host";
    // A new host is not in the cache, so the script is fetched and stopped a second time.
    EXPECT_TRUE(net::resolve_windows_proxies_for_url("https://b.example/").empty());
    EXPECT_EQ(rig.seen().size(), 2u);
    // The callback refers to the local lines and lock, so it has to be taken out before they go
    // away.
    services::set_log_stream_callback({});
    net::clear_proxy_cache();

    std::lock_guard guard(lines_lock);
    // Two hosts ran into the same stopped script, yet the warning appears once.
    ASSERT_EQ(lines.size(), 1u) << "one line per script, not per request";
    EXPECT_NE(lines[0].find("[WARN] Proxy otomatis tidak dipakai: skrip auto-proxy dihentikan"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(rig.http("")), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace pellum::platform
