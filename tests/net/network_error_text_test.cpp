/*
 * Pins the user-facing network error messages word for word. Each helper builds the complete
 * expected message for one cause, with the detail in brackets at the end, and the tests feed
 * exceptions with chosen texts to format_network_error. The cause is picked from the exception's
 * text, so the order in which causes are tried is part of what is tested. The fixture installs
 * known endpoints first, because the DNS message and the default host come from them and not from
 * the arguments.
 */
#include "net/network_error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "net/service_endpoints.h"

namespace pellum::net {
namespace {

// The helpers below spell this host out in their literals, so changing it here means changing them
// too.
const std::string kHost = "api.example.test";

std::string tls_text(const std::string& detail) {
    return "Koneksi aman (HTTPS) ke api.example.test ditolak oleh sertifikat keamanan jaringan/antivirus kantor. "
           "Pastikan jam & tanggal Windows sudah benar, coba uji sementara dengan hotspot HP, atau minta IT kantor "
           "mengizinkan domain api.example.test (bypass SSL inspection). [Detail: " +
           detail + "]";
}
std::string proxy_text(const std::string& detail) {
    return "Jaringan WiFi kantor menggunakan Proxy yang memblokir atau meminta autentikasi untuk api.example.test. "
           "Coba sementara menggunakan hotspot HP atau minta IT kantor menambahkan api.example.test ke daftar "
           "pengecualian proxy. [Detail: " +
           detail + "]";
}
// Unlike the other messages, this one names two things: the host that was passed in and
// publisher.example, the service domain installed by the fixture.
std::string dns_text(const std::string& detail) {
    return "Domain api.example.test tidak dapat ditemukan (DNS tidak merespons). Pastikan koneksi internet aktif "
           "dan DNS WiFi kantor tidak memblokir publisher.example. [Detail: " +
           detail + "]";
}
std::string timeout_text(const std::string& detail) {
    return "Koneksi ke api.example.test habis waktu (timeout). Kemungkinan Firewall WiFi kantor atau antivirus "
           "memblokir aplikasi Pellum_by_Dravo.exe mengakses port 443. Coba uji dengan hotspot HP atau minta IT "
           "kantor whitelist api.example.test dan Pellum_by_Dravo.exe. [Detail: " +
           detail + "]";
}
std::string refused_text(const std::string& detail) {
    return "Koneksi ke api.example.test diputus/diblokir oleh jaringan atau Firewall lokal. Coba uji menggunakan "
           "hotspot HP atau minta IT kantor membuka akses HTTPS ke api.example.test. [Detail: " +
           detail + "]";
}
std::string other_text(const std::string& detail) {
    return "Tidak dapat terhubung ke api.example.test. Periksa koneksi internet atau jaringan kantor Anda. "
           "[Detail: " +
           detail + "]";
}

class NetworkErrorText : public ::testing::Test {
protected:
    // Starts from the current endpoints and replaces just the two fields the messages depend on;
    // the rest keep their values.
    void SetUp() override {
        auto endpoints = service_endpoints();
        endpoints.SERVICE_DOMAIN = "publisher.example";
        endpoints.SERVICE_API_HOST = kHost;
        install_service_endpoints(endpoints);
    }
};

struct TextCase {
    std::string failure;
    std::string expected;
};

// Several cases match more than one cause and so fix the order: TLS wins over time-out, DNS wins
// over both proxy and time-out, and time-out wins over refused. "WINERROR 12029" beside "[WinError
// 10061]" shows that letter case does not matter. In "port 40712 after 4071 ms" the digits 407
// occur twice but inside longer numbers, so the text counts as refused. A text that matches
// nothing, such as HTTP 502, gets the general message, and blanks or line breaks around the detail
// are trimmed.
TEST_F(NetworkErrorText, NamesTheFirstMatchingCause) {
    const std::vector<TextCase> cases = {
        {"SSL: CERTIFICATE_VERIFY_FAILED", tls_text("SSL: CERTIFICATE_VERIFY_FAILED")},
        {"unable to get local issuer certificate", tls_text("unable to get local issuer certificate")},
        {"SSL handshake timed out", tls_text("SSL handshake timed out")},  // TLS comes before time-out
        {"HTTP 407 Proxy Authentication Required", proxy_text("HTTP 407 Proxy Authentication Required")},
        {"ProxyError: tunnel connection failed: 403", proxy_text("ProxyError: tunnel connection failed: 403")},
        {"[Errno 11001] getaddrinfo failed", dns_text("[Errno 11001] getaddrinfo failed")},
        {"NameResolutionError: proxy timed out", dns_text("NameResolutionError: proxy timed out")},
        {"Read timed out. (read timeout=20)", timeout_text("Read timed out. (read timeout=20)")},
        {"ConnectTimeout", timeout_text("ConnectTimeout")},
        {"[WinError 10061] No connection could be made", refused_text("[WinError 10061] No connection could be made")},
        {"WINERROR 12029 cannot connect", refused_text("WINERROR 12029 cannot connect")},
        {"Connection reset by peer", refused_text("Connection reset by peer")},
        {"Connection refused but timed out", timeout_text("Connection refused but timed out")},
        // 407 only as a number of its own, not inside a port or a duration
        {"Connection refused: Failed to connect to 127.0.0.1 port 40712 after 4071 ms",
         refused_text("Connection refused: Failed to connect to 127.0.0.1 port 40712 after 4071 ms")},
        {"CONNECT tunnel failed, response 407", proxy_text("CONNECT tunnel failed, response 407")},
        {"HTTP 502 Bad Gateway", other_text("HTTP 502 Bad Gateway")},
        {"  padded text\n", other_text("padded text")},
    };
    for (const auto& c : cases) {
        std::runtime_error failure(c.failure);
        EXPECT_EQ(format_network_error(&failure, kHost), c.expected) << c.failure;
    }
}

// The limit is inclusive: 180 characters pass unchanged, while 181 become the first 180 plus
// "...", so a cut detail is 183 characters long.
TEST_F(NetworkErrorText, DetailIsCutAfter180Characters) {
    const std::string exactly(180, 'x');
    const std::string one_more(181, 'x');
    std::runtime_error whole(exactly), cut(one_more);
    EXPECT_EQ(format_network_error(&whole, kHost), other_text(exactly));
    EXPECT_EQ(format_network_error(&cut, kHost), other_text(exactly + "..."));
}

TEST_F(NetworkErrorText, DetailCountsCharactersNotBytes) {
    std::string accented;
    // Each é takes two bytes in UTF-8, so 181 characters are 362 bytes. The cut after 180
    // characters falls at byte 360; counting bytes instead would keep only 90 of them.
    for (int i = 0; i < 181; ++i) accented += "\xC3\xA9";  // é
    std::runtime_error failure(accented);
    EXPECT_EQ(format_network_error(&failure, kHost), other_text(accented.substr(0, 360) + "..."));
}

TEST_F(NetworkErrorText, NoFailureObjectGivesAnEmptyDetail) {
    // A null pointer is accepted: it gives the general message, with nothing between "Detail: "
    // and the closing bracket.
    EXPECT_EQ(format_network_error(nullptr, kHost),
              "Tidak dapat terhubung ke api.example.test. Periksa koneksi internet atau jaringan kantor Anda. "
              "[Detail: ]");
}

TEST_F(NetworkErrorText, DefaultTargetIsTheServiceHost) {
    std::runtime_error failure("Connection refused");
    // With no host argument the formatter uses SERVICE_API_HOST, which the fixture has set to
    // kHost, so the usual helper still gives the expected text.
    EXPECT_EQ(format_network_error(&failure), refused_text("Connection refused"));
}

}  // namespace
}  // namespace pellum::net
