// The error texts against real failures of our own HTTP layer on 127.0.0.1.

#include <gtest/gtest.h>

#include <string>

#include "fake_publisher.h"
#include "http/client.h"
#include "net/network_error_text.h"
#include "net/resilient_request.h"
#include "net/transport_error.h"
#include "service_test_support.h"

namespace pellum::net {
namespace {

using fakes::FakePublisher;

// Makes a real request that is expected to throw and returns the text for it. Formatting happens
// inside the catch because the exception object lives only that long. If the request is answered,
// the test is marked failed and the empty string fails the caller's prefix check as well.
std::string text_for_transport_failure(const std::string& url) {
    try {
        resilient_request("GET", url, {}, std::nullopt, Timeout(2, 2));
    } catch (const std::exception& e) {
        return format_network_error(&e, "127.0.0.1");
    }
    ADD_FAILURE() << "the request to " << url << " was answered";
    return {};
}

// The same for http::send, which hands back its failure in the result instead of throwing. The
// error is wrapped in a TransportError because the formatter takes a pointer to an exception. The
// host in the text is the argument passed here, not one read from the address, so even the
// unresolvable name below is reported as 127.0.0.1.
std::string text_for_client_failure(http::Request request) {
    auto result = http::send(request);
    if (result.ok()) {
        ADD_FAILURE() << "the request to " << request.url << " was answered";
        return {};
    }
    TransportError failure(result.error());
    return format_network_error(&failure, "127.0.0.1");
}

// rfind with position 0 can match only at the start, so it does not search the rest of the text.
bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class RealFailureText : public ::testing::Test {
protected:
    testing::ServiceSettings settings_{"http://127.0.0.1:1/api/pellum", ""};
};

TEST_F(RealFailureText, RefusedConnection) {
    auto text = text_for_transport_failure("http://127.0.0.1:" + std::to_string(testing::closed_port()) + "/health");
    // Only the start is compared, since the detail at the end comes from the real failure and can
    // vary.
    EXPECT_TRUE(starts_with(text, "Koneksi ke 127.0.0.1 diputus/diblokir oleh jaringan atau Firewall lokal.")) << text;
}

TEST_F(RealFailureText, SelfSignedCertificate) {
    FakePublisher inspected(FakePublisher::Transport::https_self_signed);
    auto text = text_for_transport_failure(inspected.health_url());
    EXPECT_TRUE(starts_with(text, "Koneksi aman (HTTPS) ke 127.0.0.1 ditolak oleh sertifikat keamanan")) << text;
    // The certificate is refused during the handshake, before an HTTP request is sent, so the
    // server has recorded nothing.
    EXPECT_TRUE(inspected.requests().empty());
}

TEST_F(RealFailureText, AnswerThatNeverComes) {
    FakePublisher slow;
    // The answer is held back for 800 ms while the client gives up after 200 ms in total, which
    // leaves a wide margin on a slow machine.
    slow.queue_version_answer({200, "{}", "application/json", std::chrono::milliseconds(800)});
    auto request = http::Request::get(slow.api_base() + "/system/version");
    request.total_timeout = std::chrono::milliseconds(200);
    auto text = text_for_client_failure(request);
    EXPECT_TRUE(starts_with(text, "Koneksi ke 127.0.0.1 habis waktu (timeout).")) << text;
}

TEST_F(RealFailureText, UnresolvableName) {
    // A label longer than 63 characters fails in the local resolver: no query leaves the machine.
    auto request = http::Request::get("http://" + std::string(70, 'a') + ".invalid/");
    // With a proxy in use, the proxy could be the one to resolve the name, and the local lookup
    // failure tested here would not occur.
    request.proxy = http::ProxySettings::none();
    auto text = text_for_client_failure(request);
    EXPECT_TRUE(starts_with(text, "Domain 127.0.0.1 tidak dapat ditemukan (DNS tidak merespons).")) << text;
}

TEST_F(RealFailureText, ProxyAuthenticationOfTheTransport) {
    // Needs no server: the transport's own proxy message goes straight to the formatter, which
    // ties that constant to the proxy wording.
    ConnectionError failure(PROXY_AUTH_REQUIRED_TEXT);
    EXPECT_TRUE(starts_with(format_network_error(&failure, "127.0.0.1"), "Jaringan WiFi kantor menggunakan Proxy"));
}

}  // namespace
}  // namespace pellum::net
