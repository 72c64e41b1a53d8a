#include "platform/trust_store.h"

#include <windows.h>
#include <wincrypt.h>

#include <stdexcept>
#include <string>

namespace pellum::platform {
namespace {

// The TLS layer verifies against the Windows certificate store itself, where the
// administrator's company roots live; the store only has to be there.
class WindowsTrustStore final : public TrustStore {
public:
    TrustAnchors system_anchors() override {
        const HCERTSTORE roots = CertOpenSystemStoreW(0, L"ROOT");
        if (!roots)
            throw std::runtime_error("penyimpanan sertifikat Windows tidak dapat dibuka (WinError " +
                                     std::to_string(GetLastError()) + ")");
        CertCloseStore(roots, 0);
        TrustAnchors anchors;
        anchors.native_store = true;
        return anchors;
    }
};

}  // namespace

std::shared_ptr<TrustStore> TrustStore::system() { return std::make_shared<WindowsTrustStore>(); }

bool native_store_by_default() { return true; }

}  // namespace pellum::platform
