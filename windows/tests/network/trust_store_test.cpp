/*
 * Checks that the system trust anchors name the native store and give no CA file or folder.
 */
#include "platform/trust_store.h"

#include <gtest/gtest.h>

namespace pellum::platform {
namespace {

TEST(WindowsTrustStore, VerificationUsesTheWindowsStoreItself) {
    const auto anchors = TrustStore::system()->system_anchors();
    EXPECT_TRUE(anchors.native_store);
    EXPECT_TRUE(anchors.ca_file.empty());
    EXPECT_TRUE(anchors.ca_dir.empty());
}

}  // namespace
}  // namespace pellum::platform
