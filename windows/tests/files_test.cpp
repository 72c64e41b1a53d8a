/*
 * Checks renaming without overwriting and the lock file against real files in a temporary folder.
 * The refused renames also look at the files afterwards, since an error code alone would not show
 * that the contents survived.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/file_lock.h"
#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(WindowsRenameNoReplace, RefusesAnExistingTargetAndKeepsBothFiles) {
    test::TempFolder tmp;
    test::write_file(tmp / "new.pdf", "new");
    test::write_file(tmp / "old.pdf", "old");
    EXPECT_EQ(rename_no_replace(tmp / "new.pdf", tmp / "old.pdf"), std::errc::file_exists);
    EXPECT_EQ(test::read_file(tmp / "new.pdf"), "new");
    EXPECT_EQ(test::read_file(tmp / "old.pdf"), "old");
}

// The target is spelled faktur.pdf while the folder holds Faktur.PDF, so a check that compared
// names exactly would miss the clash.
TEST(WindowsRenameNoReplace, TargetNamesDifferingOnlyInCaseAreTheSameFile) {
    test::TempFolder tmp;
    test::write_file(tmp / "new.pdf", "new");
    test::write_file(tmp / "Faktur.PDF", "old");
    EXPECT_EQ(rename_no_replace(tmp / "new.pdf", tmp / "faktur.pdf"), std::errc::file_exists);
    EXPECT_EQ(test::read_file(tmp / "Faktur.PDF"), "old");
}

TEST(WindowsRenameNoReplace, MovesWhenTheTargetIsFreeAlsoUnderANonAsciiName) {
    test::TempFolder tmp;
    test::write_file(tmp / "a.pdf", "content");
    // u8path reads the bytes as UTF-8; a plain narrow string would be taken in the system's code
    // page on Windows.
    const auto target = tmp / std::filesystem::u8path("Faktur Ω – Jürgen.pdf");
    EXPECT_FALSE(rename_no_replace(tmp / "a.pdf", target));
    EXPECT_FALSE(std::filesystem::exists(tmp / "a.pdf"));
    EXPECT_EQ(test::read_file(target), "content");
}

TEST(WindowsRenameNoReplace, ReportsAMissingSourceOrFolder) {
    test::TempFolder tmp;
    EXPECT_EQ(rename_no_replace(tmp / "none", tmp / "b"), std::errc::no_such_file_or_directory);
    test::write_file(tmp / "a", "x");
    // The source exists this time, so the error comes from the target's folder.
    EXPECT_EQ(rename_no_replace(tmp / "a", tmp / "missing" / "b"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(test::read_file(tmp / "a"), "x");
}

TEST(WindowsFileLock, AHeldLockKeepsEveryOtherHolderOutUntilItIsLetGo) {
    using namespace std::chrono_literals;
    test::TempFolder tmp;
    auto first = lock_file(tmp / "settings.lock", 0ms);
    ASSERT_TRUE(first);
    EXPECT_FALSE(lock_file(tmp / "settings.lock", 50ms));
    first.reset();
    // The lock returned here is a temporary and is gone at the end of the statement.
    EXPECT_TRUE(lock_file(tmp / "settings.lock", 0ms));
    EXPECT_FALSE(lock_file(tmp / "missing" / "settings.lock", 0ms)) << "no folder, no lock";
}

}  // namespace
}  // namespace pellum::platform
