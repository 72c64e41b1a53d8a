#include "settings/secret_protection.h"

#include "platform/machine_identity.h"
#include "platform/seam.h"
#include "platform/secret_protector.h"
#include "services/log.h"
#include "services/white_space.h"
#include "settings/base64.h"

namespace pellum::settings {
namespace {

constexpr std::string_view kProtectedPrefix = "DPAPI:";
constexpr std::string_view kSealedPrefix = "SEAL:";
// These three never change: a sealed value tagged under other ones no longer reads.
constexpr std::string_view kSealLabel = "PellumByDravo-SealKey-v1|";  // 25 characters
constexpr std::string_view kSealSeparator = "||";
constexpr std::string_view kUnknownMachine = "pellum-unknown-pc0";  // 18 characters

bool is_ascii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::string unprotected(std::string_view encoded) {
    const auto blob = base64_decode(encoded);
    if (!blob) return {};
    const auto plain = platform::use<platform::SecretProtector>().unprotect(*blob);
    if (!plain || !services::is_strict_utf8(*plain)) return {};
    return *plain;
}

// Reads SEAL:<tag>:<Base64>. The tag is computed over the Base64 text as written, not over the
// decoded bytes, so it is checked before anything is decoded.
std::string unsealed(std::string_view value) {
    // prefix word, tag, and everything after the second ":" as the Base64 part
    const auto first = value.find(':');
    // The caller has matched the SEAL: prefix, so the first colon is sure to exist.
    const auto second = value.find(':', first + 1);
    if (second == std::string_view::npos) return {};
    const std::string_view tag = value.substr(first + 1, second - first - 1);
    const std::string_view encoded = value.substr(second + 1);
    if (!is_ascii(tag) || !is_ascii(encoded)) return {};
    const Digest key = _get_local_hmac_key();
    // The tag is compared as 64 lower-case hex digits; the same tag in upper case does not match.
    const std::string expected =
        lower_hex(hmac_sha256(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), encoded));
    if (!constant_time_equal(tag, expected)) return {};
    const auto text = base64_decode(encoded);
    if (!text || !services::is_strict_utf8(*text)) return {};
    return *text;
}

}  // namespace

std::string dpapi_encrypt_text(std::string_view plain_text) {
    if (plain_text.empty()) return {};
    try {
        const auto blob = platform::use<platform::SecretProtector>().protect(plain_text);
        if (!blob || blob->empty()) return {};
        return std::string(kProtectedPrefix) + base64_encode(*blob);
    } catch (const std::exception& e) {
        services::catat_log(std::string("Token Telegram tidak dapat disimpan: ") + e.what() + ".", "ERROR");
        return {};
    } catch (...) {
        return {};  // never a readable form in place of the protected one
    }
}

std::string dpapi_decrypt_text(std::string_view cipher_text) {
    // Trimmed first, so that a leading blank cannot hide the prefix.
    const std::string_view value = services::trim_white_space(cipher_text);
    if (value.empty()) return {};
    try {
        if (value.starts_with(kProtectedPrefix)) return unprotected(value.substr(kProtectedPrefix.size()));
        if (value.starts_with(kSealedPrefix)) return unsealed(value);
    } catch (...) {
        return {};
    }
    // Only text with neither prefix gets here; a prefixed value that fails to open has already
    // returned empty.
    return std::string(value);
}

// Hashes the label, the machine id, the host name and the system name, in this order. If one of
// them changes, as when the computer is renamed, the key changes and earlier SEAL: values no
// longer verify.
Digest _get_local_hmac_key() {
    auto& machine = platform::use<platform::MachineIdentity>();
    std::string seed(kSealLabel);
    seed += _get_machine_registry_guid();
    seed += kSealSeparator;
    seed += machine.host_name();
    seed += kSealSeparator;
    seed += machine.os_name();
    return sha256(seed);
}

// Tries a non-blank machine GUID, then the hardware address, then a fixed text. The result goes
// into the seal key, so the order and the form must stay as they are; the address is written in
// decimal, 0x1F as "31".
std::string _get_machine_registry_guid() {
    auto& machine = platform::use<platform::MachineIdentity>();
    if (auto guid = machine.machine_guid()) {
        const std::string_view id = services::trim_white_space(*guid);
        if (!id.empty()) return std::string(id);
    }
    if (auto mac = machine.hardware_address()) return std::to_string(*mac);
    return std::string(kUnknownMachine);
}

}  // namespace pellum::settings
