#include "http/client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "raw_server.h"
#include "temp_folder.h"
#include "test_certificate.h"

namespace pellum::http {
namespace {

using namespace std::chrono_literals;

// An httplib server on a free port of 127.0.0.1, running until the end of the test.
template <class Server = httplib::Server>
class Running {
public:
    template <class... Args>
    explicit Running(Args&&... args) : server(std::forward<Args>(args)...) {}
    void start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });  // the socket listens already
    }
    ~Running() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string url(const std::string& path) const {
        return std::string(std::is_same_v<Server, httplib::SSLServer> ? "https" : "http") + "://127.0.0.1:" +
               std::to_string(port) + path;
    }
    Server server;
    int port = 0;
    std::thread thread;
};

TEST(HttpClient, SendsMethodHeadersAndJsonBodyAndReadsTheAnswer) {
    Running<> s;
    std::string seen_method, seen_body, seen_type, seen_custom;
    s.server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seen_method = req.method;
        seen_body = req.body;
        seen_type = req.get_header_value("Content-Type");
        seen_custom = req.get_header_value("X-App-Version");
        res.set_header("X-Answer", "42");
        res.status = 201;
        res.set_content(R"({"ok":true,"n":[1,2]})", "application/json");
    });
    s.start();

    nlohmann::ordered_json body;
    body["chat_id"] = "-100";
    body["text"] = "héllo";
    body["parse_mode"] = "Markdown";
    Request r = Request::post_json(s.url("/echo"), body);
    r.set_header("X-App-Version", "26.12.2");
    const Result result = send(r);

    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(seen_method, "POST");
    EXPECT_EQ(seen_body, R"({"chat_id":"-100","text":"héllo","parse_mode":"Markdown"})");
    EXPECT_EQ(seen_type, "application/json");
    EXPECT_EQ(seen_custom, "26.12.2");
    EXPECT_EQ(result.response().status, 201);
    EXPECT_EQ(result.response().header("x-answer"), "42");
    EXPECT_EQ(result.response().json()["n"][1], 2);
}

TEST(HttpClient, AnErrorStatusIsAResponseNotAFailure) {
    Running<> s;
    s.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    s.start();
    const Result result = send(Request::get(s.url("/missing")));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.response().status, 404);
    EXPECT_EQ(result.response().body, "nope");
}

TEST(HttpClient, FollowsRedirectsAndReportsTheEffectiveAddressAndFinalHeaders) {
    Running<> s;
    s.server.Get("/old", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Hop", "first");
        res.set_redirect("/new");
    });
    s.server.Get("/new", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    s.start();
    const Result result = send(Request::get(s.url("/old")));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.response().body, "here");
    EXPECT_EQ(result.response().effective_url, s.url("/new"));
    EXPECT_FALSE(result.response().header("X-Hop"));
}

TEST(HttpClient, StreamsTheBodyAfterTheHeadAndCanCancel) {
    Running<> s;
    const std::string big(300'000, 'x');
    s.server.Get("/big", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
    s.start();

    std::string streamed;
    long head_status = 0;
    std::optional<std::string> length;
    Request r = Request::get(s.url("/big"));
    r.on_head = [&](long status, const Headers& headers) {
        head_status = status;
        for (const auto& h : headers) if (h.name == "Content-Length") length = h.value;
        return true;
    };
    r.on_body = [&](std::string_view chunk) {
        EXPECT_EQ(head_status, 200) << "head comes before the first piece";
        streamed += chunk;
        return true;
    };
    const Result whole = send(r);
    ASSERT_TRUE(whole.ok());
    EXPECT_TRUE(whole.response().body.empty());
    EXPECT_EQ(streamed, big);
    EXPECT_EQ(length, std::to_string(big.size()));

    size_t pieces = 0;
    r.on_body = [&](std::string_view) { return ++pieces < 2; };
    const Result cancelled = send(r);
    ASSERT_FALSE(cancelled.ok());
    EXPECT_EQ(cancelled.error().kind, ErrorKind::cancelled);
    EXPECT_EQ(pieces, 2u);
}

TEST(HttpClient, OneClientKeepsItsConnectionAlive) {
    Running<> s;
    std::vector<int> ports;
    s.server.Get("/ping", [&](const httplib::Request& req, httplib::Response& res) {
        ports.push_back(req.remote_port);
        res.set_content("pong", "text/plain");
    });
    s.start();
    Client client;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.send(Request::get(s.url("/ping"))).ok());
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0], ports[1]);
    EXPECT_EQ(ports[1], ports[2]);
}

TEST(HttpClient, VerifiesCertificatesAgainstTheGivenTrust) {
    test::TempFolder tmp;
    const auto cert = test::make_localhost_certificate();
    test::write_file(tmp / "cert.pem", cert.certificate_pem);
    test::write_file(tmp / "key.pem", cert.key_pem);
    Running<httplib::SSLServer> s((tmp / "cert.pem").c_str(), (tmp / "key.pem").c_str());
    s.server.Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    s.start();

    const Result untrusted = send(Request::get(s.url("/secure")));
    ASSERT_FALSE(untrusted.ok());
    EXPECT_EQ(untrusted.error().kind, ErrorKind::tls) << untrusted.error().message;

    Request by_file = Request::get(s.url("/secure"));
    by_file.ca_file = (tmp / "cert.pem").string();
    EXPECT_TRUE(send(by_file).ok());

    Request by_pem = Request::get(s.url("/secure"));
    by_pem.ca_pem = cert.certificate_pem;
    EXPECT_TRUE(send(by_pem).ok());
}

TEST(HttpClient, GoesThroughTheGivenProxyAndNotThroughTheEnvironmentWhenDirect) {
    test::RawServer proxy(test::RawServer::Behaviour::script, [](const std::string&) {
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nproxy");
    });
    Request r = Request::get("http://portal.example.invalid/page?x=1");
    r.proxy = ProxySettings::at("http://127.0.0.1:" + std::to_string(proxy.port()));
    const Result through = send(r);
    ASSERT_TRUE(through.ok()) << through.error().message;
    EXPECT_EQ(through.response().body, "proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].rfind("GET http://portal.example.invalid/page?x=1 HTTP/1.1", 0), 0u);

    // With a direct connection the environment's proxy is ignored.
    Running<> s;
    s.server.Get("/d", [](const httplib::Request&, httplib::Response& res) { res.set_content("direct", "text/plain"); });
    s.start();
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    Request direct = Request::get(s.url("/d"));
    direct.proxy = ProxySettings::none();
    const Result d = send(direct);
    Request from_env = Request::get(s.url("/d"));
    const Result e = send(from_env);
    ::unsetenv("http_proxy");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.response().body, "direct");
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.response().body, "proxy");
}

// The failures a caller must tell apart, each with the secret path kept out of its text.
TEST(HttpClient, SortsFailuresAndKeepsThePathOutOfTheirText) {
    test::RawServer silent(test::RawServer::Behaviour::silent);
    test::RawServer reset(test::RawServer::Behaviour::reset);
    test::RawServer refusing_proxy(test::RawServer::Behaviour::script, [](const std::string&) {
        return std::string("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n\r\n");
    });
    test::FullListener full;
    const std::string secret_path = "/bot123456:SECRET-token/getUpdates?offset=5&timeout=20";
    const auto local = [&](int port) { return "http://127.0.0.1:" + std::to_string(port) + secret_path; };

    struct Case {
        const char* name;
        std::string url;
        ProxySettings proxy;
        ErrorKind kind;
    };
    const std::vector<Case> cases = {
        {"refused", local(test::closed_port()), ProxySettings::none(), ErrorKind::connection_refused},
        {"reset", local(reset.port()), ProxySettings::none(), ErrorKind::connection_reset},
        {"read time-out", local(silent.port()), ProxySettings::none(), ErrorKind::read_timeout},
        {"connect time-out", local(full.port()), ProxySettings::none(), ErrorKind::connect_timeout},
        {"proxy unreachable", local(silent.port()), ProxySettings::at("http://alice:hunter2@127.0.0.1:" + std::to_string(test::closed_port())), ErrorKind::proxy},
        {"proxy refuses tunnel", "https://127.0.0.1:1" + secret_path, ProxySettings::at("http://127.0.0.1:" + std::to_string(refusing_proxy.port())), ErrorKind::proxy},
        {"bad scheme", "ftp://127.0.0.1" + secret_path, ProxySettings::none(), ErrorKind::invalid_address},
        {"malformed", "http://[::1" + secret_path, ProxySettings::none(), ErrorKind::invalid_address},
    };
    for (const auto& c : cases) {
        Request r = Request::get(c.url);
        r.proxy = c.proxy;
        r.connect_timeout = 300ms;
        r.total_timeout = 600ms;
        const Result result = send(r);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name << ": " << result.error().message;
        EXPECT_FALSE(result.error().message.empty()) << c.name;
        EXPECT_EQ(result.error().message.find("SECRET"), std::string::npos) << c.name << ": " << result.error().message;
        EXPECT_EQ(result.error().message.find("offset"), std::string::npos) << c.name << ": " << result.error().message;
        EXPECT_EQ(result.error().message.find("hunter2"), std::string::npos) << c.name << ": " << result.error().message;
        EXPECT_EQ(result.error().via_proxy, c.proxy.mode == ProxySettings::Mode::url) << c.name;
    }
}

TEST(HttpClient, ATimeOutSaysTimeoutInItsText) {
    test::RawServer silent(test::RawServer::Behaviour::silent);
    Request r = Request::get("http://127.0.0.1:" + std::to_string(silent.port()) + "/x");
    r.total_timeout = 300ms;
    const Result result = send(r);
    ASSERT_FALSE(result.ok());
    std::string lower = result.error().message;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(lower.find("timeout"), std::string::npos) << result.error().message;
}

TEST(HttpClient, ResponseOfAFailureThrowsWithTheErrorInside) {
    const Result result = send(Request::get("ftp://127.0.0.1/x"));
    try {
        (void)result.response();
        FAIL() << "no exception";
    } catch (const Failure& f) {
        EXPECT_EQ(f.error().kind, ErrorKind::invalid_address);
    }
}

}  // namespace
}  // namespace pellum::http
