// Streamed downloads against the rig: chunked bodies, errors, cancellation, fallback.
#include "net/stream_download.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fake_proxy_discovery.h"
#include "net/proxy_resolver.h"
#include "net/transport_error.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "system_http_spy.h"
#include "temp_folder.h"
#include "test_settings.h"
#include "transport_rig.h"

namespace pellum::net {
namespace {

using test::TransportRig;

// Records each progress report as a pair of bytes done and total. The callback holds a pointer to
// this object, so the object must outlive the download and must not be moved meanwhile.
struct Progress {
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    DownloadProgress callback() {
        return [this](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); };
    }
};

// Streams downloads into a temporary folder and checks the file, the progress reports and the
// error together, since a failed download may leave a file behind. Environment, cache and desktop
// settings start without a proxy, so the first attempt goes direct unless a test arranges
// otherwise. Calls on the spy show whether the fallback ran.
class StreamDownload : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HTTP_PROXY", "HTTPS_PROXY", "http_proxy", "https_proxy", "ALL_PROXY", "all_proxy"})
            ::unsetenv(name);
        clear_proxy_cache();
        desktop->config = platform::UserProxyConfig{};
    }
    void TearDown() override {
        ::unsetenv("HTTP_PROXY");
        // The proxy chosen by refuse_first_attempt() must not stay cached for the next test.
        clear_proxy_cache();
    }
    // The first attempt goes through a proxy that refuses; the system path goes directly.
    void refuse_first_attempt() {
        ::setenv("HTTP_PROXY", ("http://127.0.0.1:" + std::to_string(rig.dead_port())).c_str(), 1);
    }
    // Not created in advance, so a test can tell a file that was never opened from one left empty.
    std::filesystem::path dest() const { return folder / "Setup.exe.part"; }

    pellum::test::TestSettings settings;
    TransportRig& rig = TransportRig::get();
    pellum::test::TempFolder folder;
    std::shared_ptr<test::FakeProxyDiscovery> desktop = std::make_shared<test::FakeProxyDiscovery>();
    std::shared_ptr<test::SystemHttpSpy> system_path = std::make_shared<test::SystemHttpSpy>();
    platform::Override<platform::ProxyDiscovery> use_desktop{desktop};
    platform::Override<platform::SystemHttp> use_system_path{system_path};
};

// A chunked response carries no length, so each report gives 0 as the total while the bytes done
// still count up to the full size.
TEST_F(StreamDownload, ChunkedBodyWithUnknownTotal) {
    Progress progress;
    const std::int64_t n = stream_download_to_file(rig.http("/chunked"), dest(), progress.callback());
    const std::int64_t expected = TransportRig::chunk_count * 10000;
    EXPECT_EQ(n, expected);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(dest())), expected);
    ASSERT_FALSE(progress.calls.empty());
    for (const auto& [done, total] : progress.calls) EXPECT_EQ(total, 0);
    EXPECT_EQ(progress.calls.back().first, expected);
    const std::string bytes = pellum::test::read_file(dest());
    EXPECT_EQ(bytes.substr(0, 3), "aaa");
    // The server's chunks are 10000 bytes, each filled with its own letter, so offset 10000 is
    // where the second begins. This shows the chunks were written in order and without gaps.
    EXPECT_EQ(bytes.substr(10000, 3), "bbb");
    EXPECT_EQ(system_path->call_count(), 0);
}

TEST_F(StreamDownload, KnownTotalIsReportedWithEveryChunk) {
    Progress progress;
    EXPECT_EQ(stream_download_to_file(rig.https("/big"), dest(), progress.callback()),
              static_cast<std::int64_t>(TransportRig::big_size));
    for (const auto& [done, total] : progress.calls) EXPECT_EQ(total, static_cast<std::int64_t>(TransportRig::big_size));
}

// The status is checked before the file is opened: a 404 creates nothing, and a 500 leaves an
// earlier file as it was. The server did answer, so the fallback is not tried either.
TEST_F(StreamDownload, ErrorStatusIsRaisedAtOnceWithoutTouchingTheFile) {
    try {
        stream_download_to_file(rig.http("/status/404"), dest());
        ADD_FAILURE() << "no error raised";
    } catch (const DownloadError& e) {
        EXPECT_STREQ(e.what(), "Server mengembalikan HTTP 404");
    }
    EXPECT_FALSE(std::filesystem::exists(dest()));
    pellum::test::write_file(dest(), "earlier bytes");
    EXPECT_THROW(stream_download_to_file(rig.http("/status/500"), dest()), DownloadError);
    EXPECT_EQ(pellum::test::read_file(dest()), "earlier bytes");
    EXPECT_EQ(system_path->call_count(), 0);
}

TEST_F(StreamDownload, CancellationMidWayKeepsWhatWasWrittenAndSkipsTheFallback) {
    int asked = 0;
    try {
        // The first three questions get false and the fourth gets true, so the download stops with
        // some chunks written and others still to come.
        stream_download_to_file(rig.http("/big"), dest(), {}, [&] { return ++asked > 3; });
        ADD_FAILURE() << "no error raised";
    } catch (const DownloadError& e) {
        EXPECT_STREQ(e.what(), "Pengunduhan dibatalkan.");
    }
    const auto written = std::filesystem::file_size(dest());
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, TransportRig::big_size);
    // Cancelling is the user's decision, not a transport failure, so the fallback must not start
    // the download again.
    EXPECT_EQ(system_path->call_count(), 0);
}

// The file is opened before the question is asked, and the question comes before the chunk is
// written. Cancelling at once therefore leaves a file of 0 bytes.
TEST_F(StreamDownload, CancelledAtTheFirstChunkLeavesAnEmptyFile) {
    EXPECT_THROW(stream_download_to_file(rig.http("/big"), dest(), {}, [] { return true; }), DownloadError);
    ASSERT_TRUE(std::filesystem::exists(dest()));
    EXPECT_EQ(std::filesystem::file_size(dest()), 0u);
}

// Cancellation is asked per chunk, and an empty body has none. The file is created all the same,
// and the returned count is 0.
TEST_F(StreamDownload, EmptyBodyNeverAsksForCancellation) {
    bool asked = false;
    // The lambda assigns on purpose: it notes that it was asked and would also cancel.
    EXPECT_EQ(stream_download_to_file(rig.http("/empty"), dest(), {}, [&] { return asked = true; }), 0);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(std::filesystem::exists(dest()));
}

// An exception from the callback keeps its own type and is not taken for a network failure, which
// would have started the fallback.
TEST_F(StreamDownload, WhatAProgressCallbackRaisesReachesTheCaller) {
    EXPECT_THROW(stream_download_to_file(rig.http("/big"), dest(),
                                         [](std::int64_t, std::int64_t) { throw std::logic_error("reporter broke"); }),
                 std::logic_error);
    EXPECT_EQ(system_path->call_count(), 0);
}

TEST_F(StreamDownload, ARefusedRedirectEndsTheDownloadBeforeTheNewAddressIsAsked) {
    // Other tests request /big from the same rig, and their entries would trip the check below.
    rig.forget_seen();
    try {
        stream_download_to_file(rig.http("/moved"), dest(), {}, {}, Timeout(15, 90), Redirects::refuse);
        ADD_FAILURE() << "no error raised";
    } catch (const DownloadError& e) {
        // A refused redirect is handled like any other error status, so no file is created.
        EXPECT_STREQ(e.what(), "Server mengembalikan HTTP 302");
    }
    EXPECT_FALSE(std::filesystem::exists(dest()));
    for (const auto& seen : rig.seen()) EXPECT_NE(seen.target, "/big");
    EXPECT_EQ(system_path->call_count(), 0);

    EXPECT_EQ(stream_download_to_file(rig.http("/moved"), dest()), static_cast<std::int64_t>(TransportRig::big_size))
        << "redirects are followed unless refused";
}

// The dead proxy stops the first attempt, so the redirect is met only by the system path. Its
// refusal goes to the caller as the first attempt's TransportError, not as a DownloadError.
TEST_F(StreamDownload, TheSystemPathRefusesRedirectsToo) {
    refuse_first_attempt();
    rig.forget_seen();
    EXPECT_THROW(stream_download_to_file(rig.http("/moved"), dest(), {}, {}, Timeout(15, 90), Redirects::refuse),
                 TransportError);
    ASSERT_EQ(system_path->call_count(), 1);
    // The refusal has to travel with the request, since the platform layer is what would follow
    // the redirect.
    EXPECT_FALSE(system_path->calls[0].follow_redirects);
    for (const auto& seen : rig.seen()) EXPECT_NE(seen.target, "/big");
}

TEST_F(StreamDownload, FallbackAfterARefusedFirstAttempt) {
    refuse_first_attempt();
    Progress progress;
    const std::int64_t n = stream_download_to_file(rig.http("/big"), dest(), progress.callback());
    EXPECT_EQ(n, static_cast<std::int64_t>(TransportRig::big_size));
    EXPECT_EQ(std::filesystem::file_size(dest()), TransportRig::big_size);
    ASSERT_EQ(system_path->call_count(), 1);
    // No timeout was given to the download, and the system path gets 90 seconds.
    EXPECT_EQ(system_path->calls[0].timeout_ms, 90000);
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_LE(progress.calls.front().first, 262144);  // counted from the fallback's first chunk
    // The last report must show done equal to total, or a progress display would stop short of the
    // end.
    EXPECT_EQ(progress.calls.back(), std::make_pair(n, n));
}

TEST_F(StreamDownload, FallbackRewritesWhatTheFirstAttemptLeft) {
    refuse_first_attempt();
    // Stands in for leftovers longer than the new download. Without truncation the file would keep
    // its old length, three times big_size, behind the new bytes.
    pellum::test::write_file(dest(), std::string(3 * TransportRig::big_size, 'x'));
    EXPECT_EQ(stream_download_to_file(rig.http("/big"), dest()), static_cast<std::int64_t>(TransportRig::big_size));
    EXPECT_EQ(std::filesystem::file_size(dest()), TransportRig::big_size);
}

// The first attempt never receives a chunk, so the cancel question is first asked during the
// fallback. The caller then sees the proxy error, and the cancellation shows only in the log.
TEST_F(StreamDownload, CancellationDuringTheFallbackRaisesTheFirstAttemptsError) {
    refuse_first_attempt();
    testing::internal::CaptureStdout();
    try {
        stream_download_to_file(rig.http("/big"), dest(), {}, [] { return true; });
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.error().kind, http::ErrorKind::proxy);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "[NET] Fallback WinINet download juga gagal: Pengunduhan dibatalkan."),
              std::string::npos);
}

TEST_F(StreamDownload, FallbackErrorStatusWithABodyWritesNothing) {
    refuse_first_attempt();
    testing::internal::CaptureStdout();
    EXPECT_THROW(stream_download_to_file(rig.http("/status/404"), dest()), TransportError);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Server mengembalikan HTTP 404"), std::string::npos);
    // The fallback opens the file before it knows the status, so the file exists here but is
    // empty; the error page must not end up in it.
    EXPECT_EQ(std::filesystem::file_size(dest()), 0u);
}

// Two bytes a second never trip the read time-out; the minimal speed ends both attempts.
TEST_F(StreamDownload, ATrickleBelowTheMinimalSpeedEndsBothAttemptsAsTimedOut) {
    platform::Override<platform::Clock> fast{std::make_shared<platform::ScaledClock>(0.02)};  // 30 s window: 0.6 s
    testing::internal::CaptureStdout();
    const auto began = std::chrono::steady_clock::now();
    try {
        stream_download_to_file(rig.http("/trickle"), dest());
        ADD_FAILURE() << "no error raised";
    } catch (const ConnectionError& e) {
        EXPECT_NE(std::string(e.what()).find("timed out"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("1024 byte per detik selama 30 detik"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[NET] Fallback WinINet download juga gagal: Pengunduhan terlalu lambat"),
              std::string::npos);
    EXPECT_EQ(system_path->call_count(), 1);
}

// The system path is tried once after the 407, and when it brings no file either, the caller gets
// the 407 as a ConnectionError.
TEST_F(StreamDownload, ProxyAuthenticationGoesToTheFallbackAndRaisesThe407Error) {
    desktop->config = test::static_proxy(rig.auth_proxy().address());
    testing::internal::CaptureStdout();
    try {
        stream_download_to_file(rig.https("/big"), dest());
        ADD_FAILURE() << "no error raised";
    } catch (const ConnectionError& e) {
        EXPECT_STREQ(e.what(), "HTTP 407 Proxy Authentication Required");
    }
    // Called only to end the capture; the text is not checked.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(system_path->call_count(), 1);
}

TEST_F(StreamDownload, ProxyAuthenticationThenSystemPathSucceeds) {
    desktop->config = test::static_proxy(rig.auth_proxy().address());
    system_path->answer = test::system_answer(200, "installer bytes");
    // The count is the length of the fallback's body: "installer bytes" is 9 + 1 + 5 = 15
    // characters.
    EXPECT_EQ(stream_download_to_file(rig.http("/big"), dest()), 15);
    EXPECT_EQ(pellum::test::read_file(dest()), "installer bytes");
}

}  // namespace
}  // namespace pellum::net
