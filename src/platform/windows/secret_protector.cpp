#include "platform/secret_protector.h"

#include <windows.h>
#include <dpapi.h>

namespace pellum::platform {
namespace {

// Kept inside the blob by Windows; never read back.
constexpr wchar_t kDescription[] = L"DravoPellumCredential";

DATA_BLOB input_blob(std::string_view bytes) {
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

// Copies the bytes Windows allocated and releases them.
std::string take(DATA_BLOB& out) {
    std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

// The Data Protection API for the current user: without the local-machine flag a
// blob opens only for the Windows account that made it, and never with a prompt.
class DpapiSecretProtector final : public SecretProtector {
public:
    std::optional<std::string> protect(std::string_view plain) override {
        if (plain.size() > MAXDWORD) return std::nullopt;
        DATA_BLOB in = input_blob(plain);
        DATA_BLOB out{};
        if (!CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
            return std::nullopt;
        return take(out);
    }

    std::optional<std::string> unprotect(std::string_view blob) override {
        if (blob.empty() || blob.size() > MAXDWORD) return std::nullopt;
        DATA_BLOB in = input_blob(blob);
        DATA_BLOB out{};
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
            return std::nullopt;
        return take(out);
    }
};

}  // namespace

std::shared_ptr<SecretProtector> SecretProtector::system() { return std::make_shared<DpapiSecretProtector>(); }

}  // namespace pellum::platform
