#include "platform/secret_protector.h"

#include <gtest/gtest.h>

namespace pellum::platform {
namespace {

// Wine does not bind a blob to a user account, so "another user's blob is refused"
// cannot be shown here; the round trip and the damaged blobs can.

TEST(WindowsSecretProtector, RoundTripsTextAndBytes) {
    auto protector = SecretProtector::system();
    for (const std::string& plain : {std::string("123456:ABC-bot-token"), std::string("Jürgen – ✅ token"),
                                    std::string("\0\x01\xff binary", 10)}) {
        const auto blob = protector->protect(plain);
        ASSERT_TRUE(blob);
        EXPECT_EQ(blob->find(plain), std::string::npos) << "the blob must not hold the secret in the clear";
        EXPECT_EQ(protector->unprotect(*blob), plain);
    }
}

TEST(WindowsSecretProtector, EachProtectionIsFresh) {
    auto protector = SecretProtector::system();
    EXPECT_NE(protector->protect("same secret"), protector->protect("same secret"));
}

TEST(WindowsSecretProtector, RefusesDamagedBlobs) {
    auto protector = SecretProtector::system();
    const auto blob = protector->protect("123456:ABC-bot-token");
    ASSERT_TRUE(blob);
    std::string flipped = *blob;
    flipped[flipped.size() / 2] ^= 0x5a;
    std::string last_byte = *blob;
    last_byte.back() ^= 0x01;
    for (const std::string& damaged : {flipped, last_byte, blob->substr(0, blob->size() - 8), std::string("not a blob"),
                                       std::string()}) {
        EXPECT_EQ(protector->unprotect(damaged), std::nullopt);
    }
}

}  // namespace
}  // namespace pellum::platform
