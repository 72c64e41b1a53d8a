/*
 * Builds the TLS anchors from the file system, with environment variables taking precedence over
 * the usual places. system_anchors() settles the bundle file and the certificate folder
 * separately, and either one is enough. A variable that is set but unusable throws instead of
 * falling back, so a wrong setting does not go unnoticed.
 */
#include "platform/trust_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace pellum::platform {
namespace {

// Where the distributions keep their bundle of trusted roots.
constexpr const char* bundle_candidates[] = {
    "/etc/ssl/certs/ca-certificates.crt",                 // Debian, Ubuntu
    "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL
    "/etc/ssl/ca-bundle.pem",                             // openSUSE
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // CentOS
    "/etc/ssl/cert.pem",                                  // Alpine, Arch
};

// An unset variable and an empty one look the same to the caller.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool readable_file(const std::string& path) {
    std::error_code ec;
    // The error_code form turns a missing or unreachable path into false instead of an exception;
    // opening the file then tests read permission.
    return std::filesystem::is_regular_file(path, ec) && std::ifstream(path).good();
}

class LinuxTrustStore final : public TrustStore {
public:
    TrustAnchors system_anchors() override {
        TrustAnchors anchors;
        if (const std::string file = env("SSL_CERT_FILE"); !file.empty()) {
            if (!readable_file(file)) throw std::runtime_error("SSL_CERT_FILE tidak dapat dibaca: " + file);
            anchors.ca_file = file;
        } else {
            // The first readable bundle wins, so the order of the list matters. Finding none is no
            // error yet, as the folder may still serve.
            for (const char* candidate : bundle_candidates)
                if (readable_file(candidate)) {
                    anchors.ca_file = candidate;
                    break;
                }
        }
        std::error_code ec;
        if (const std::string dir = env("SSL_CERT_DIR"); !dir.empty()) {
            if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error("SSL_CERT_DIR bukan folder: " + dir);
            anchors.ca_dir = dir;
        } else if (std::filesystem::is_directory("/etc/ssl/certs", ec)) {
            anchors.ca_dir = "/etc/ssl/certs";
        }
        if (anchors.ca_file.empty() && anchors.ca_dir.empty())
            throw std::runtime_error("penyimpanan sertifikat sistem tidak ditemukan");
        return anchors;
    }
};

}  // namespace

std::shared_ptr<TrustStore> TrustStore::system() { return std::make_shared<LinuxTrustStore>(); }

bool native_store_by_default() { return false; }

}  // namespace pellum::platform
