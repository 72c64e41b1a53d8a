/*
 * Runs SystemHttp against a local server and checks both ends: what the caller gets back and what
 * the server received. get() builds a request, send() passes it on with a sink that gathers the
 * body into a Collected, and received() then shows the request as it arrived. A 404 status, a
 * throwing sink and a refused port tell an HTTP answer from a failed request.
 */
#include "platform/system_http.h"

#include <gtest/gtest.h>

#include "network/local_http_server.h"

namespace pellum::platform {
namespace {

// Plain http only: Wine's WinINet refuses a certificate issued for an IP address,
// so a local https server cannot stand in for a real one here.

struct Collected {
    std::string body;
    std::vector<std::size_t> chunk_sizes;
    // -1 is no HTTP status, so it shows that the sink was not called.
    int status_seen_by_sink = -1;
};

// The address is given twice, whole in url and split into scheme, host, port and object_name, so a
// change to one must be made to the other. object_name starts with a slash and carries the query.
SystemHttpRequest get(int port, const std::string& object_name) {
    SystemHttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(port) + object_name;
    r.scheme = "http";
    r.host = "127.0.0.1";
    r.port = port;
    r.object_name = object_name;
    r.method = "GET";
    r.user_agent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) PellumByDravo/26.12.2";
    r.timeout_ms = 10000;
    return r;
}

// The sink gets the head along with a piece of the body, so the status can be checked from inside
// it. into is captured by reference and must outlive the call.
SystemHttpHead send(const SystemHttpRequest& r, Collected& into, std::size_t chunk = 65536) {
    return SystemHttp::system()->request(r, chunk, [&](std::string_view piece, const SystemHttpHead& head) {
        into.body.append(piece);
        into.chunk_sizes.push_back(piece.size());
        into.status_seen_by_sink = head.status;
    });
}

TEST(WindowsSystemHttp, GetReturnsStatusHeadersAndBody) {
    test::LocalHttpServer server([](const test::ReceivedRequest&) {
        // The spaces around 26.12.3 must be gone from the returned head. Content-Length is not set
        // here but expected below: {"ok":true} is 11 bytes.
        return test::Reply{200, {{"X-Version", " 26.12.3 "}, {"Content-Type", "application/json"}}, R"({"ok":true})"};
    });
    auto r = get(server.port(), "/system/version?channel=stable");
    r.headers = {{"Accept", "application/json"}, {"X-Trace", "1"}};
    Collected got;
    const auto head = send(r, got);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.at("X-Version"), "26.12.3");
    EXPECT_EQ(head.headers.at("Content-Length"), "11");
    EXPECT_EQ(got.body, R"({"ok":true})");
    EXPECT_EQ(got.status_seen_by_sink, 200);

    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/system/version?channel=stable");
    EXPECT_EQ(requests[0].headers.at("user-agent"), r.user_agent);
    EXPECT_EQ(requests[0].headers.at("accept"), "application/json");
    EXPECT_EQ(requests[0].headers.at("x-trace"), "1");
}

TEST(WindowsSystemHttp, AnErrorStatusIsAnAnswerNotAFailure) {
    test::LocalHttpServer server([](const test::ReceivedRequest&) { return test::Reply{404, {}, "tidak ada"}; });
    Collected got;
    EXPECT_EQ(send(get(server.port(), "/missing"), got).status, 404);
    EXPECT_EQ(got.body, "tidak ada");
}

TEST(WindowsSystemHttp, PostSendsTheBodyAsGiven) {
    test::LocalHttpServer server([](const test::ReceivedRequest&) { return test::Reply{200, {}, "{}"}; });
    auto r = get(server.port(), "/bot/sendMessage");
    r.method = "POST";
    r.headers = {{"Content-Type", "application/json"}};
    r.body = R"({"chat_id": "42", "text": "Misi selesai ✅"})";
    Collected got;
    EXPECT_EQ(send(r, got).status, 200);
    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, r.body);
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
}

TEST(WindowsSystemHttp, HandsTheBodyOverInChunksOfAtMostTheAskedSize) {
    // The bytes repeat after 251, and 65536 is no multiple of that, so a lost, doubled or swapped
    // chunk would spoil the comparison. 300000 bytes need at least five pieces of 65536.
    std::string large(300000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    test::LocalHttpServer server([&](const test::ReceivedRequest&) { return test::Reply{200, {}, large}; });
    Collected got;
    send(get(server.port(), "/installer.exe"), got, 65536);
    EXPECT_EQ(got.body, large);
    for (const auto size : got.chunk_sizes) EXPECT_LE(size, 65536u);
}

TEST(WindowsSystemHttp, AnOverlongHeaderBlockLeavesTheHeadersEmptyButKeepsTheBody) {
    // Many short lines: Wine cuts a single long header line short.
    test::Reply reply{200, {}, "body"};
    // A name and its value have at least 51 characters together, so 400 of them make more than
    // 20000.
    for (int i = 0; i < 400; ++i) reply.headers.emplace_back("X-Padding-" + std::to_string(i), std::string(40, 'a'));
    test::LocalHttpServer server([&](const test::ReceivedRequest&) { return reply; });
    Collected got;
    const auto head = send(get(server.port(), "/"), got);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.headers.empty()) << head.headers.size();
    EXPECT_EQ(got.body, "body");
}

// Cancelled is local to the test and unrelated to SystemHttpError, so a wrapped or replaced
// exception would not match.
TEST(WindowsSystemHttp, WhatTheSinkThrowsReachesTheCaller) {
    struct Cancelled {};
    test::LocalHttpServer server([](const test::ReceivedRequest&) { return test::Reply{200, {}, "data"}; });
    EXPECT_THROW(SystemHttp::system()->request(get(server.port(), "/"), 65536,
                                               [](std::string_view, const SystemHttpHead&) { throw Cancelled{}; }),
                 Cancelled);
}

TEST(WindowsSystemHttp, ARefusedConnectionNamesTheStepAndHostButNotThePath) {
    auto r = get(test::refused_port(), "/download?token=secret-value");
    Collected got;
    try {
        send(r, got);
        // FAIL() records the failure and returns, so the handler below sees just what send()
        // threw.
        FAIL() << "a refused connection must fail";
    } catch (const SystemHttpError& e) {
        const std::string text = e.what();
        // The search text stops after "WinError ", which leaves the error number itself open.
        EXPECT_NE(text.find("WinINet HttpSendRequestW gagal ke 127.0.0.1 (WinError "), std::string::npos) << text;
        EXPECT_EQ(text.find("secret-value"), std::string::npos) << text;
        EXPECT_EQ(text.find("/download"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace pellum::platform
