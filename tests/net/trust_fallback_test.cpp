// A trust store that cannot be used: one "[NET] " line, and verification stays on
// with the built-in bundle, which does not know the rig's test CA.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_proxy_discovery.h"
#include "net/resilient_request.h"
#include "net/transport_error.h"
#include "net/trust_store.h"
#include "platform/seam.h"
#include "system_http_spy.h"
#include "test_settings.h"
#include "transport_rig.h"

namespace pellum::net {
namespace {

TEST(TrustStoreUnusable, VerificationStaysOnWithTheBuiltInBundle) {
    pellum::test::TestSettings settings;
    // get() itself sets SSL_CERT_FILE to the test CA, so it has to run before the variable is
    // pointed at a file that does not exist.
    auto& rig = test::TransportRig::get();
    ::setenv("SSL_CERT_FILE", "/nonexistent/company-root.pem", 1);
    auto desktop = std::make_shared<test::FakeProxyDiscovery>();
    auto system_path = std::make_shared<test::SystemHttpSpy>();
    // A working system path could answer the request and hide the certificate failure.
    system_path->answer = test::system_failure("not tried here");
    platform::Override<platform::ProxyDiscovery> use_desktop(desktop);
    platform::Override<platform::SystemHttp> use_system_path(system_path);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(ensure_system_truststore());
    // The second call must give the remembered result without another attempt; the last check
    // relies on it.
    EXPECT_FALSE(ensure_system_truststore());
    try {
        resilient_request("GET", rig.https("/ok"));
        ADD_FAILURE() << "no error raised";
    } catch (const TransportError& e) {
        // The error is about the certificate, which shows that losing the store did not turn
        // verification off.
        EXPECT_EQ(e.error().kind, http::ErrorKind::tls);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("[NET] Trust store sistem tidak aktif", 0), 0u) << out;
    // Searching from position 1 skips the line at the very start, so a hit means a second one was
    // printed.
    EXPECT_EQ(out.find("[NET] Trust store", 1), std::string::npos) << "the switch was tried twice";
}

}  // namespace
}  // namespace pellum::net
