// A company root given only as a folder of hashed certificates (SSL_CERT_DIR), the
// bundle being the distribution's, which does not know it: every stage trusts it.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fake_proxy_discovery.h"
#include "net/resilient_request.h"
#include "net/stream_download.h"
#include "platform/seam.h"
#include "system_http_spy.h"
#include "temp_folder.h"
#include "test_settings.h"
#include "transport_rig.h"

namespace pellum::net {
namespace {

// The certificate under the name OpenSSL looks it up by: its subject's hash and ".0".
std::filesystem::path hashed_copy(const std::filesystem::path& pem, const std::filesystem::path& folder) {
    FILE* in = std::fopen(pem.c_str(), "r");
    X509* certificate = in ? PEM_read_X509(in, nullptr, nullptr, nullptr) : nullptr;
    if (in) std::fclose(in);
    if (!certificate) throw std::runtime_error("no certificate in " + pem.string());
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(certificate));
    X509_free(certificate);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(pem, folder / name);
    return folder / name;
}

TEST(TrustFolder, ACompanyRootInAFolderIsTrustedWithoutFallingBack) {
    pellum::test::TestSettings settings;
    auto& rig = test::TransportRig::get();  // puts its CA into SSL_CERT_FILE
    pellum::test::TempFolder folder;
    hashed_copy(std::getenv("SSL_CERT_FILE"), folder / "company-roots");
    ::unsetenv("SSL_CERT_FILE");
    ::setenv("SSL_CERT_DIR", (folder / "company-roots").c_str(), 1);
    auto desktop = std::make_shared<test::FakeProxyDiscovery>();
    auto system_path = std::make_shared<test::SystemHttpSpy>();
    platform::Override<platform::ProxyDiscovery> use_desktop(desktop);
    platform::Override<platform::SystemHttp> use_system_path(system_path);

    EXPECT_EQ(resilient_request("GET", rig.https("/ok")).text(), "hello");
    EXPECT_EQ(stream_download_to_file(rig.https("/big"), folder / "big.bin"),
              static_cast<std::int64_t>(test::TransportRig::big_size));
    EXPECT_EQ(system_path->call_count(), 0) << "a stage failed on the company root and fell back";
    // the stranger's certificate is still refused, on every stage
    EXPECT_ANY_THROW(resilient_request("GET", rig.stranger_https("/ok")));
}

}  // namespace
}  // namespace pellum::net
