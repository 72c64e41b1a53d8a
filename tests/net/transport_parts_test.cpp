// The transport's small pieces: addresses, responses, user agent, trust switch,
// error texts, time-outs and header merging.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "config/settings.h"
#include "net/compat_response.h"
#include "net/environment_proxy.h"
#include "net/header_list.h"
#include "net/resilient_request.h"
#include "net/spaced_json.h"
#include "net/transport_error.h"
#include "net/trust_store.h"
#include "net/url_parts.h"
#include "net/user_agent.h"
#include "platform/seam.h"

namespace pellum::net {
namespace {

TEST(UrlParts, SplitsTheWayTheTransportReadsAddresses) {
    // Scheme and host come back in lower case, and the user-info before "@" is not part of the
    // host. The path keeps its leading slash, while query and fragment lose their "?" and "#".
    const UrlParts p = parse_url("HTTPS://User:Pw@Service.Example:8443/p/a?q=1&b=2#frag");
    EXPECT_EQ(p.scheme, "https");
    EXPECT_EQ(p.host, "service.example");
    EXPECT_EQ(p.port, 8443);
    EXPECT_EQ(p.path, "/p/a");
    EXPECT_EQ(p.query, "q=1&b=2");
    EXPECT_EQ(p.fragment, "frag");
    EXPECT_EQ(parse_url("//host.example/x").scheme, "https");
    // The brackets of an IPv6 address are stripped; the port is read after the closing one.
    EXPECT_EQ(parse_url("http://[::1]:8080/").host, "::1");
    EXPECT_EQ(parse_url("http://host").path, "");
    // A port that is not written stays unset instead of becoming the scheme's default, so callers
    // must handle the empty case.
    EXPECT_FALSE(parse_url("http://host/").port.has_value());
    // Respectively an unclosed bracket, a stray closing one, a letter in the port, and a port
    // above 65535.
    for (const char* bad : {"https://[::1/x", "https://::1]/x", "http://host:80a/", "http://host:99999/"})
        EXPECT_THROW(parse_url(bad), std::invalid_argument) << bad;
}

TEST(UrlParts, TextsShowNoUserPathOrQuery) {
    // A bot address carries its token in the path, so texts keep just scheme, host and port.
    EXPECT_EQ(address_for_text("https://api.telegram.example/bot123:SECRET/sendMessage?chat_id=9"),
              "https://api.telegram.example");
    EXPECT_EQ(address_for_text("http://user:pw@127.0.0.1:8080/x?token=abc"), "http://127.0.0.1:8080");
    // parse_url throws on this unclosed bracket. The text function must neither throw nor echo the
    // address, since the token would then show.
    EXPECT_EQ(address_for_text("https://[::1/bot123:SECRET"), "(alamat tidak valid)");
}

TEST(CompatResponse, ConstructionAndComputedMembers) {
    EXPECT_EQ(CompatResponse::status_from_text("204"), 204);
    EXPECT_THROW(CompatResponse::status_from_text("ok"), std::invalid_argument);
    EXPECT_THROW(CompatResponse::status_from_text(""), std::invalid_argument);
    // ok holds from 200 through 399, so a redirect status counts as success; 0 does not.
    for (const auto& [status, ok] : std::vector<std::pair<int, bool>>{{199, false}, {200, true}, {399, true}, {400, false}, {0, false}})
        EXPECT_EQ(CompatResponse(status, "", {}, "u").ok, ok) << status;
    const CompatResponse empty(200, {}, {}, "https://x.example/");
    EXPECT_TRUE(empty.content.empty());
    EXPECT_EQ(empty.url, "https://x.example/");
}

TEST(CompatResponse, InvalidUtf8BecomesReplacementCharacters) {
    const CompatResponse r(200, std::string("ok \xC3\xA9 \xFF end \xE2\x82", 14), {}, "u");
    // The lone FF becomes one U+FFFD, and the cut-off pair E2 82 at the end also becomes one, not
    // two. The valid C3 A9 passes unchanged.
    EXPECT_EQ(r.text(), "ok \xC3\xA9 \xEF\xBF\xBD end \xEF\xBF\xBD");
    // ED may not be followed by A0 in UTF-8, so no valid prefix forms and the three bytes give
    // three marks.
    EXPECT_EQ(utf8_with_replacement("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a lone surrogate
    EXPECT_EQ(utf8_with_replacement("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
}

TEST(CompatResponse, JsonParsesTheBodyAndRaisesOnGarbage) {
    EXPECT_EQ(CompatResponse(200, R"({"latest":"26.12.3"})", {}, "u").json()["latest"], "26.12.3");
    // The parser's own exception reaches the caller, so code that reads JSON from a server must
    // expect an HTML page to throw.
    EXPECT_THROW(CompatResponse(200, "<html>", {}, "u").json(), nlohmann::json::parse_error);
}

TEST(UserAgent, CarriesTheTrimmedVersionBeforeTheChromeToken) {
    EXPECT_EQ(user_agent_for_version("26.12.2"),
              "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
              "PellumByDravo/26.12.2 Chrome/131.0.0.0 Safari/537.36");
    // Blanks around the version are dropped, and an empty version gives the same agent as 26.12.2,
    // so the product token never ends in a bare slash.
    EXPECT_EQ(user_agent_for_version("  27.1.0 "), user_agent_for_version("27.1.0"));
    EXPECT_EQ(user_agent_for_version(""), user_agent_for_version("26.12.2"));
}

TEST(UserAgent, DefaultReadsTheProgramVersion) {
    config::Settings s = config::settings();
    // The change is made on a copy and takes effect with install_settings, so the agent has to be
    // built from the settings installed at the time of the call.
    s.APP_VERSION = "30.1.4";
    config::install_settings(s);
    EXPECT_NE(get_default_user_agent().find("PellumByDravo/30.1.4 Chrome/"), std::string::npos);
}

// Stands in for the platform's store and counts how often it is asked. The counter is atomic
// because the two-thread test may enter system_anchors from both threads.
class CountingTrustStore final : public platform::TrustStore {
public:
    explicit CountingTrustStore(bool fails) : fails_(fails) {}
    platform::TrustAnchors system_anchors() override {
        // Counted before the throw, so a failed attempt is counted as well.
        ++calls;
        // Holds the first call open long enough for a second thread to arrive while it is still
        // running; without the pause the threads would often run one after the other and prove
        // little.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (fails_) throw std::runtime_error("no store");
        return {"/tmp/bundle.pem", "", false};
    }
    std::atomic<int> calls{0};

private:
    bool fails_;
};

TEST(TrustSwitch, AsksOnceAndReportsTheFirstResultAfterAFailure) {
    auto store = std::make_shared<CountingTrustStore>(true);
    // The override is in place before the switch is first asked, so the attempt reaches this
    // store.
    platform::Override<platform::TrustStore> use(store);
    TrustSwitch trust;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(trust.ensure());
    EXPECT_FALSE(trust.ensure());
    const std::string out = testing::internal::GetCapturedStdout();
    // The second ensure() repeats the remembered failure without asking the store again.
    EXPECT_EQ(store->calls, 1);
    // rfind with position 0 can match just at the start, so this is a "begins with" test.
    EXPECT_EQ(out.rfind("[NET] ", 0), 0u);
    EXPECT_NE(out.find(": no store"), std::string::npos);
    EXPECT_TRUE(trust.anchors().ca_file.empty());
}

TEST(TrustSwitch, TwoThreadsAtOnceCauseOneAttempt) {
    auto store = std::make_shared<CountingTrustStore>(false);
    platform::Override<platform::TrustStore> use(store);
    TrustSwitch trust;
    bool a = false, b = false;
    std::thread t1([&] { a = trust.ensure(); });
    std::thread t2([&] { b = trust.ensure(); });
    t1.join();
    t2.join();
    // Both must be true: a thread that came second and returned before the first attempt had
    // finished would report false. The plain bools need no lock, as each is written by one thread
    // and read after the joins.
    EXPECT_TRUE(a && b);
    EXPECT_EQ(store->calls, 1);
    EXPECT_EQ(trust.anchors().ca_file, "/tmp/bundle.pem");
}

TEST(TransportErrorText, EachKindCarriesTheWordsErrorTextsSortBy) {
    const std::vector<std::pair<http::ErrorKind, const char*>> cases = {
        {http::ErrorKind::proxy, "proxyerror"},
        {http::ErrorKind::connect_timeout, "timed out"},
        {http::ErrorKind::connection_refused, "connection refused"},
        {http::ErrorKind::connection_reset, "connection reset"},
        {http::ErrorKind::read_timeout, "readtimeout"},
        {http::ErrorKind::tls, "ssl"},
        {http::ErrorKind::name_resolution, "failed to resolve"},
    };
    // The message and code are the same for each kind, so the word looked for has to come from the
    // kind. "Couldn't connect to server" contains none of them.
    for (const auto& [kind, word] : cases) {
        std::string text = TransportError(http::Error{kind, "Couldn't connect to server", 7, false}).what();
        // The search ignores case. The cast to unsigned char is needed because tolower is
        // undefined for negative values.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(text.find(word), std::string::npos) << text;
    }
}

TEST(TransportErrorText, ATunnelRefusedWith407CountsAsProxyAuthentication) {
    // The kind is proxy in both errors, and so are the code and the last flag; the 407 in the
    // message is what tells missing credentials from a plain refusal such as 403.
    const TransportError tunnel(http::Error{http::ErrorKind::proxy, "Failure when receiving data from the peer (CONNECT tunnel failed, response 407)", 56, true});
    EXPECT_TRUE(tunnel.is_proxy_authentication());
    const TransportError other(http::Error{http::ErrorKind::proxy, "CONNECT tunnel failed, response 403", 56, true});
    EXPECT_FALSE(other.is_proxy_authentication());
    EXPECT_TRUE(other.is_connection_failure());
    // A read time-out comes after the connection was made, so it is not counted among the
    // connection failures.
    EXPECT_FALSE(TransportError(http::Error{http::ErrorKind::read_timeout, "", 28, false}).is_connection_failure());
}

TEST(EnvironmentProxy, BothLetterCasesCountAndNoProxyExempts) {
    const char* names[] = {"HTTP_PROXY", "HTTPS_PROXY", "http_proxy", "https_proxy", "ALL_PROXY", "all_proxy", "NO_PROXY", "no_proxy"};
    // Starts from a bare environment; a variable set outside would decide the results below.
    for (const char* name : names) ::unsetenv(name);
    EXPECT_FALSE(environment_names_proxy());
    ::setenv("HTTP_PROXY", "", 1);
    // A variable that is set but empty counts as not set.
    EXPECT_FALSE(environment_names_proxy());
    ::setenv("HTTP_PROXY", "http://upper:1", 1);
    EXPECT_TRUE(environment_names_proxy());
    EXPECT_EQ(environment_proxy_for("http", "a.example"), "http://upper:1");
    ::setenv("http_proxy", "http://lower:2", 1);
    // With both spellings present, the lower-case one wins.
    EXPECT_EQ(environment_proxy_for("http", "a.example"), "http://lower:2");
    // http_proxy says nothing about https; until ALL_PROXY is set, that scheme has no proxy and
    // gets an empty string.
    EXPECT_EQ(environment_proxy_for("https", "a.example"), "");
    ::setenv("ALL_PROXY", "socks5://all:3", 1);
    EXPECT_EQ(environment_proxy_for("https", "a.example"), "socks5://all:3");
    ::setenv("NO_PROXY", "localhost,.corp.example", 1);
    // The entry ".corp.example" covers hosts that end in it, so files.corp.example goes direct
    // while a.example keeps its proxy.
    EXPECT_EQ(environment_proxy_for("http", "files.corp.example"), "");
    EXPECT_EQ(environment_proxy_for("http", "a.example"), "http://lower:2");
    // The environment belongs to the whole process, so later tests would inherit these proxies.
    for (const char* name : names) ::unsetenv(name);
}

TEST(SystemStageTimeout, ReadTimeOutWithATwelveSecondFloor) {
    // With two numbers the second one decides, raised to 12 if lower: (12, 20) gives 20 and (4, 5)
    // gives 12. A single number is used as it stands when above the floor. No number, or 0, gives
    // 20 rather than 12 or an endless wait.
    EXPECT_EQ(system_stage_timeout(Timeout(12, 20)), 20);
    EXPECT_EQ(system_stage_timeout(Timeout(4, 5)), 12);
    EXPECT_EQ(system_stage_timeout(Timeout(8, 12)), 12);
    EXPECT_EQ(system_stage_timeout(Timeout(30)), 30);
    EXPECT_EQ(system_stage_timeout(Timeout()), 20);
    EXPECT_EQ(system_stage_timeout(Timeout(0)), 20);
}

TEST(SpacedJson, BlanksAfterSeparatorsAndUnicodeAsWritten) {
    // The ordered variant keeps insertion order, which is why "z" is expected before "nama"; the
    // plain json type would sort the keys.
    nlohmann::ordered_json v;
    v["z"] = 1;
    v["nama"] = "Bäckerei \"A\"";
    v["list"] = {1, "x", nullptr, true};
    v["o"] = nlohmann::ordered_json::object();
    EXPECT_EQ(spaced_json_text(v), R"({"z": 1, "nama": "Bäckerei \"A\"", "list": [1, "x", null, true], "o": {}})");
}

TEST(HeaderList, CallerHeadersReplaceByExactNameAndKeepOrder) {
    const HeaderList merged = merged_headers({{"User-Agent", "default"}, {"Accept", "*/*"}},
                                             {{"X-App-Version", "1"}, {"User-Agent", "mine"}, {"user-agent", "lower"}});
    // "User-Agent" is replaced in its old place at the front, while "user-agent" differs in case
    // and is appended as a header of its own. The lookup has_header_ci, by contrast, ignores case.
    const HeaderList expected = {{"User-Agent", "mine"}, {"Accept", "*/*"}, {"X-App-Version", "1"}, {"user-agent", "lower"}};
    EXPECT_EQ(merged, expected);
    EXPECT_TRUE(has_header_ci(merged, "ACCEPT"));
    EXPECT_FALSE(has_header_ci(merged, "Content-Type"));
}

}  // namespace
}  // namespace pellum::net
