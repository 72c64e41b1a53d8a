// Certificate verification against the rig's test CA: trusted through SSL_CERT_FILE,
// and never switched off for a stranger's certificate, on any stage.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_proxy_discovery.h"
#include "net/proxy_resolver.h"
#include "net/resilient_request.h"
#include "net/stream_download.h"
#include "net/system_request.h"
#include "net/transport_error.h"
#include "net/trust_store.h"
#include "platform/seam.h"
#include "system_http_spy.h"
#include "temp_folder.h"
#include "test_settings.h"
#include "transport_rig.h"

namespace pellum::net {
namespace {

using test::TransportRig;

// Members are built in declaration order, so desktop and system_path must stay above the two
// overrides that take them. The rig reference comes from get(), which also puts the test CA into
// SSL_CERT_FILE before a test body runs.
class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy named in the developer's shell would otherwise carry these requests and change
        // which stage fails.
        for (const char* name : {"HTTP_PROXY", "HTTPS_PROXY", "http_proxy", "https_proxy"}) ::unsetenv(name);
        // Cleared here and again in TearDown, so that a dead proxy set by one test is not
        // remembered by the next.
        clear_proxy_cache();
        desktop->config = platform::UserProxyConfig{};
    }
    void TearDown() override { clear_proxy_cache(); }

    pellum::test::TestSettings settings;
    TransportRig& rig = TransportRig::get();
    std::shared_ptr<test::FakeProxyDiscovery> desktop = std::make_shared<test::FakeProxyDiscovery>();
    std::shared_ptr<test::SystemHttpSpy> system_path = std::make_shared<test::SystemHttpSpy>();
    platform::Override<platform::ProxyDiscovery> use_desktop{desktop};
    platform::Override<platform::SystemHttp> use_system_path{system_path};
};

TEST_F(Tls, TestCaTrustedThroughSslCertFile) {
    EXPECT_TRUE(ensure_system_truststore());
    EXPECT_EQ(active_trust_anchors().ca_file, std::getenv("SSL_CERT_FILE"));
    EXPECT_EQ(resilient_request("GET", rig.https("/ok")).text(), "hello");
    EXPECT_EQ(_wininet_request(rig.https("/ok")).text(), "hello");
    // A fallback inside resilient_request would have made this 2.
    EXPECT_EQ(system_path->call_count(), 1);  // only the direct call above
}

TEST_F(Tls, UntrustedCertificateFailsWithATlsErrorOnEveryStage) {
    testing::internal::CaptureStdout();
    try {
        resilient_request("GET", rig.stranger_https("/ok"));
        // Non-fatal on purpose: the test goes on to collect the captured output even when nothing
        // was thrown.
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.error().kind, http::ErrorKind::tls);
        EXPECT_NE(std::string(e.what()).find("SSLError"), std::string::npos) << e.what();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(system_path->call_count(), 1);  // the system path ran, and refused too
    // The empty path asks for the bare server address, so the match does not depend on what the
    // log prints after it.
    EXPECT_NE(out.find("[NET] Fallback WinINet juga gagal untuk " + rig.stranger_https("")),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("SSL"), std::string::npos) << out;
}

TEST_F(Tls, DirectRetryVerifiesToo) {
    // With a dead proxy for the first stage and a failing answer from the system path, the direct
    // retry is the one stage left that could reach the stranger's server. If it skipped
    // verification, the request would succeed and no error would be raised.
    desktop->config = test::static_proxy("127.0.0.1:" + std::to_string(rig.dead_port()));
    system_path->answer = test::system_failure("refused");
    testing::internal::CaptureStdout();
    try {
        resilient_request("GET", rig.stranger_https("/ok"));
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.error().kind, http::ErrorKind::proxy);  // the first stage's error
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(system_path->call_count(), 1);  // the direct retry failed on the certificate
}

TEST_F(Tls, DownloadFromAnUntrustedServerFails) {
    pellum::test::TempFolder folder;
    testing::internal::CaptureStdout();
    EXPECT_THROW(stream_download_to_file(rig.stranger_https("/big"), folder / "x.part"), TransportError);
    testing::internal::GetCapturedStdout();
    // file_size throws for a missing file, so this also demands that the part file exists, with no
    // byte of the body in it.
    EXPECT_EQ(std::filesystem::file_size(folder / "x.part"), 0u);  // the fallback opened it, then refused
}

}  // namespace
}  // namespace pellum::net
