/*
 * Runs HttpChannel against a small HTTP server on a local port. FakeDriver answers a few fixed
 * paths and notes the client port and any Expect header of most requests; the tests then ask it
 * how the channel behaved. Some tests call the channel directly, others go through
 * detail::send_command, which unpacks the value or throws the matching error.
 */
#include "webdriver/http_channel.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <set>
#include <thread>

#include "webdriver/errors.h"
#include "webdriver/session_core.h"

namespace pellum::webdriver {
namespace {

// A driver stand-in that remembers which connections its requests came on.
class FakeDriver {
public:
    // Handlers are registered before the thread starts serving, and the port is bound first as
    // well, so url() is usable once the constructor returns.
    FakeDriver() {
        server_.Get("/status", [this](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_content(R"({"value":{"ready":true}})", "application/json");
        });
        server_.Post("/session/s1/element", [this](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.status = 404;
            res.set_content(R"({"value":{"error":"no such element","message":"no such element: none"}})",
                            "application/json");
        });
        server_.Post("/session/s1/execute/sync", [this](const httplib::Request& req, httplib::Response& res) {
            note(req);
            // The reply is the number of bytes received, which lets a test see whether the body
            // came through whole.
            res.set_content(R"({"value":)" + std::to_string(req.body.size()) + "}", "application/json");
        });
        server_.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>", "text/html");
        });
        // Well above the 20 requests of the reuse test, so the server does not close the
        // connection by count.
        server_.set_keep_alive_max_count(1000);
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeDriver() { stop(); }
    void stop() {
        server_.stop();
        // The joinable check lets a test call stop() itself and the destructor call it again.
        if (thread_.joinable()) thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, because handlers change the set on the server's threads.
    std::set<int> connections() {
        std::lock_guard lock(mutex_);
        return ports_;
    }
    bool saw_expect() {
        std::lock_guard lock(mutex_);
        return saw_expect_;
    }

private:
    void note(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        // Requests on one kept connection share a client port, so the size of the set tells how
        // many connections were seen.
        ports_.insert(req.remote_port);
        if (req.has_header("Expect")) saw_expect_ = true;
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::set<int> ports_;
    bool saw_expect_ = false;
};

TEST(HttpChannel, KeepsOneConnectionForEveryCommand) {
    FakeDriver driver;
    HttpChannel channel(driver.url());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(channel.send("GET", "/status", "").status, 200);
    EXPECT_EQ(driver.connections().size(), 1u);
}

TEST(HttpChannel, SendsALargeBodyAtOnceWithoutExpectContinue) {
    FakeDriver driver;
    HttpChannel channel(driver.url());
    // The body is 11 + 5000 + 12 = 5023 bytes. Some HTTP clients announce larger bodies with
    // Expect: 100-continue and wait for an answer before sending them.
    const std::string body = R"({"script":")" + std::string(5000, 'x') + R"(","args":[]})";
    const auto value = detail::send_command(channel, "POST", "/session/s1/execute/sync", body);
    EXPECT_EQ(value.get<std::size_t>(), body.size());
    EXPECT_FALSE(driver.saw_expect());
}

TEST(HttpChannel, AnErrorReplyBecomesItsType) {
    FakeDriver driver;
    HttpChannel channel(driver.url());
    EXPECT_THROW(detail::send_command(channel, "POST", "/session/s1/element", "{}"), NoSuchElementError);
    // This reply has status 200 but is not JSON; it must still surface as a WebDriverError and not
    // as a parser exception.
    EXPECT_THROW(detail::send_command(channel, "GET", "/garbage", ""), WebDriverError);
}

TEST(HttpChannel, ADriverThatIsGoneIsUnreachable) {
    FakeDriver driver;
    HttpChannel channel(driver.url());
    // Opens the connection first, so the later failure is that of a channel that had been working.
    channel.send("GET", "/status", "");
    driver.stop();
    EXPECT_THROW(channel.send("GET", "/status", ""), DriverUnreachableError);
}

}  // namespace
}  // namespace pellum::webdriver
