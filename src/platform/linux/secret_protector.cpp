#include "platform/secret_protector.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/folders.h"

namespace pellum::platform {
namespace {

// Blob layout: version, nonce, cipher text, tag. The purpose text is bound in as
// associated data, so a blob made for another purpose does not open.
constexpr unsigned char kVersion = 1;
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr std::string_view kPurpose = "DravoPellumCredential";

using Key = std::array<unsigned char, kKeySize>;

std::optional<std::filesystem::path> key_file() {
    auto config = user_config_folder();
    if (!config) return std::nullopt;
    return *config / "pellum" / "secret.key";
}

std::optional<Key> read_key(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);  // a pipe never blocks
    if (fd < 0) return std::nullopt;
    Key key{};
    struct stat st {};
    const bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                      st.st_size == static_cast<off_t>(kKeySize) &&
                      ::read(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    // A key others could read is no key of this user's alone: take it back.
    if (good && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    ::close(fd);
    if (!good) return std::nullopt;
    return key;
}

// Writes a new key under a temporary name and links it into place, so that two
// processes starting at once agree on one key and nobody reads half a key. A key
// file that cannot serve (wrong size, not a plain file of this user's) is
// replaced: what it protected is lost either way, and without a key nothing new
// could be stored.
std::optional<Key> create_key(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    ::chmod(file.parent_path().c_str(), 0700);
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
    std::string temp = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) return std::nullopt;
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (written && ::link(temp.c_str(), file.c_str()) == 0) {
        ::unlink(temp.c_str());
        return key;
    }
    if (written) {
        if (auto theirs = read_key(file)) {  // another process was first
            ::unlink(temp.c_str());
            return theirs;
        }
        if (::rename(temp.c_str(), file.c_str()) == 0) return key;
    }
    ::unlink(temp.c_str());
    return std::nullopt;
}

// A folder, a pipe or a device where the key belongs is not ours to replace: the
// user is told what stands in the way.
void refuse_what_is_no_file(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw std::runtime_error("di tempat kunci enkripsi '" + file.string() +
                                 "' ada sesuatu yang bukan berkas biasa (folder, pipa atau perangkat); pindahkan atau "
                                 "hapus itu");
}

std::optional<Key> user_key(bool create) {
    const auto file = key_file();
    if (!file) return std::nullopt;
    if (auto key = read_key(*file)) return key;
    if (!create) return std::nullopt;
    refuse_what_is_no_file(*file);
    return create_key(*file);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

class AesGcmProtector final : public SecretProtector {
public:
    std::optional<std::string> protect(std::string_view plain) override {
        const auto key = user_key(true);
        if (!key) return std::nullopt;
        std::string blob(1 + kNonceSize + plain.size() + kTagSize, '\0');
        auto* out = reinterpret_cast<unsigned char*>(blob.data());
        out[0] = kVersion;
        unsigned char* nonce = out + 1;
        unsigned char* cipher = nonce + kNonceSize;
        unsigned char* tag = cipher + plain.size();
        if (RAND_bytes(nonce, kNonceSize) != 1) return std::nullopt;

        CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        int n = 0;
        if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
            EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kPurpose.data()),
                              static_cast<int>(kPurpose.size())) != 1 ||
            EVP_EncryptUpdate(ctx.get(), cipher, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                              static_cast<int>(plain.size())) != 1 ||
            EVP_EncryptFinal_ex(ctx.get(), cipher + n, &n) != 1 ||
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1)
            return std::nullopt;
        return blob;
    }

    std::optional<std::string> unprotect(std::string_view blob) override {
        if (blob.size() < 1 + kNonceSize + kTagSize || static_cast<unsigned char>(blob[0]) != kVersion)
            return std::nullopt;
        const auto key = user_key(false);
        if (!key) return std::nullopt;
        const auto* in = reinterpret_cast<const unsigned char*>(blob.data());
        const unsigned char* nonce = in + 1;
        const unsigned char* cipher = nonce + kNonceSize;
        const size_t cipher_size = blob.size() - 1 - kNonceSize - kTagSize;
        std::array<unsigned char, kTagSize> tag{};
        std::copy_n(cipher + cipher_size, kTagSize, tag.begin());

        std::string plain(cipher_size, '\0');
        auto* out = reinterpret_cast<unsigned char*>(plain.data());
        CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        int n = 0;
        if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
            EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kPurpose.data()),
                              static_cast<int>(kPurpose.size())) != 1 ||
            EVP_DecryptUpdate(ctx.get(), out, &n, cipher, static_cast<int>(cipher_size)) != 1 ||
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
            EVP_DecryptFinal_ex(ctx.get(), out + n, &n) != 1)
            return std::nullopt;  // wrong key or altered blob: the tag does not match
        return plain;
    }
};

}  // namespace

std::shared_ptr<SecretProtector> SecretProtector::system() { return std::make_shared<AesGcmProtector>(); }

}  // namespace pellum::platform
