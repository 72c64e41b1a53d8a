/*
 * Checks on real temporary files that a rename never replaces an existing target, and that a file
 * lock admits one holder at a time.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/file_lock.h"
#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(RenameNoReplace, RefusesAnExistingTargetAndKeepsBothFiles) {
    test::TempFolder tmp;
    test::write_file(tmp / "new.pdf", "new");
    test::write_file(tmp / "old.pdf", "old");
    const auto ec = rename_no_replace(tmp / "new.pdf", tmp / "old.pdf");
    EXPECT_EQ(ec, std::errc::file_exists);
    EXPECT_EQ(test::read_file(tmp / "new.pdf"), "new");
    EXPECT_EQ(test::read_file(tmp / "old.pdf"), "old");
}

TEST(RenameNoReplace, MovesWhenTheTargetIsFree) {
    test::TempFolder tmp;
    test::write_file(tmp / "a.pdf", "content");
    // The returned error code converts to true on an error, so false means the move succeeded.
    EXPECT_FALSE(rename_no_replace(tmp / "a.pdf", tmp / "b.pdf"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "a.pdf"));
    EXPECT_EQ(test::read_file(tmp / "b.pdf"), "content");
}

TEST(RenameNoReplace, ReportsAMissingSource) {
    test::TempFolder tmp;
    EXPECT_EQ(rename_no_replace(tmp / "none", tmp / "b"), std::errc::no_such_file_or_directory);
}

TEST(FileLock, AHeldLockKeepsEveryOtherHolderOutUntilItIsLetGo) {
    using namespace std::chrono_literals;
    test::TempFolder tmp;
    auto first = lock_file(tmp / "settings.lock", 0ms);
    ASSERT_TRUE(first);
    // Both attempts come from the same process, so the lock has to shut out a second holder there
    // too, not only other programs.
    EXPECT_FALSE(lock_file(tmp / "settings.lock", 50ms));
    // Dropping the handle is the release. The next attempt allows no waiting time, so the lock
    // must be free as soon as reset returns.
    first.reset();
    EXPECT_TRUE(lock_file(tmp / "settings.lock", 0ms));
    EXPECT_FALSE(lock_file(tmp / "missing" / "settings.lock", 0ms)) << "no folder, no lock";
}

}  // namespace
}  // namespace pellum::platform
