/*
 * Wraps OpenSSL's one-call hash and HMAC functions in fixed 32-byte results, with hex output and a
 * comparison for tags. A failed call or another output length throws, so no caller receives a
 * partly filled digest.
 */
#include "settings/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace pellum::settings {

Digest sha256(std::string_view bytes) {
    Digest d{};
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), d.data(), &n, EVP_sha256(), nullptr) != 1 || n != d.size())
        throw std::runtime_error("SHA-256 failed");
    return d;
}

Digest hmac_sha256(std::string_view key, std::string_view message) {
    Digest d{};
    unsigned int n = 0;
    // OpenSSL takes the key length as int, so the key's size must fit one.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), d.data(), &n) ||
        n != d.size())
        throw std::runtime_error("HMAC-SHA-256 failed");
    return d;
}

std::string lower_hex(const Digest& digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        // High half first: 0x0A becomes "0a".
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

bool constant_time_equal(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads one length from both sides, so the sizes must match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace pellum::settings
