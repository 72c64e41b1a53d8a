// Where the Linux trust store finds its roots.
#include "platform/trust_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "temp_folder.h"

namespace pellum::platform {
namespace {

// Sets one environment variable for the life of the object, or removes it when the value is
// nullopt, and restores the earlier state at the end. The environment belongs to the whole
// process, so without the restore one test's value would reach the next.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string before setenv runs, because the pointer from getenv may not survive
        // a change to the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again, not left as an empty string.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Keeps the pointer, not a copy, so the name must outlive the object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LinuxTrustStore, SslCertFileIsHonouredBesideTheSystemFolder) {
    pellum::test::TempFolder folder;
    pellum::test::write_file(folder / "company-root.pem", "-----BEGIN CERTIFICATE-----\n");
    ScopedEnv file("SSL_CERT_FILE", (folder / "company-root.pem").string());
    ScopedEnv dir("SSL_CERT_DIR", std::nullopt);
    const TrustAnchors anchors = TrustStore::system()->system_anchors();
    EXPECT_EQ(anchors.ca_file, (folder / "company-root.pem").string());
    // Naming a file does not switch off the system folder: ca_dir is still filled when that folder
    // exists, and is empty on a machine without it.
    EXPECT_EQ(anchors.ca_dir, std::filesystem::is_directory("/etc/ssl/certs") ? "/etc/ssl/certs" : "");
    EXPECT_FALSE(anchors.native_store);
}

TEST(LinuxTrustStore, UnreadableSslCertFileIsAnErrorNotASilentFallback) {
    ScopedEnv file("SSL_CERT_FILE", "/nonexistent/root.pem");
    EXPECT_THROW(TrustStore::system()->system_anchors(), std::runtime_error);
}

TEST(LinuxTrustStore, WithoutSettingsTheDistributionsBundle) {
    // The expected path exists on some distributions only, so elsewhere the test is skipped rather
    // than failed.
    if (!std::filesystem::exists("/etc/ssl/certs/ca-certificates.crt")) GTEST_SKIP() << "not a Debian-style system";
    ScopedEnv file("SSL_CERT_FILE", std::nullopt);
    ScopedEnv dir("SSL_CERT_DIR", std::nullopt);
    EXPECT_EQ(TrustStore::system()->system_anchors().ca_file, "/etc/ssl/certs/ca-certificates.crt");
}

TEST(LinuxTrustStore, SslCertDirIsHonoured) {
    pellum::test::TempFolder folder;
    ScopedEnv dir("SSL_CERT_DIR", folder.path().string());
    EXPECT_EQ(TrustStore::system()->system_anchors().ca_dir, folder.path().string());
    // The second guard on the same name remembers the folder path as the old value. Guards are
    // destroyed in reverse order, so this one puts the folder back first and the outer one then
    // restores the original state.
    ScopedEnv bad("SSL_CERT_DIR", (folder / "missing").string());
    EXPECT_THROW(TrustStore::system()->system_anchors(), std::runtime_error);
}

}  // namespace
}  // namespace pellum::platform
