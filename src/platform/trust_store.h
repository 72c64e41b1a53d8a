#pragma once
// Where TLS certificate verification finds the system's trusted roots, so that a
// company root installed by the administrator is trusted while verification stays on.

#include <memory>
#include <string>

namespace pellum::platform {

// Anchors handed to the TLS layer of every connection of the process.
struct TrustAnchors {
    std::string ca_file;         // PEM bundle; empty: none
    std::string ca_dir;          // folder of hashed PEM certificates; empty: none
    bool native_store = false;   // verify against the operating system's certificate store itself (Windows)
};

class TrustStore {
public:
    virtual ~TrustStore() = default;

    // The system's anchors. Throws std::runtime_error (text without secrets) when the
    // system has no usable store; the caller then keeps the TLS layer's built-in bundle.
    // Linux: SSL_CERT_FILE when set (it must be a readable file), else the distribution's
    // bundle; SSL_CERT_DIR when set, else /etc/ssl/certs when present.
    virtual TrustAnchors system_anchors() = 0;

    static std::shared_ptr<TrustStore> system();
};

// True where a connection given no anchors verifies against the operating system's
// certificate store (Windows) rather than the TLS layer's built-in bundle.
bool native_store_by_default();

}  // namespace pellum::platform
