/*
 * Checks where the program looks for its icon and in which order: the program folder and its
 * _internal folder come before the working folder. The tests put small files in these places and
 * compare the path returned, so the content does not matter. Both the working folder and the
 * program folder are shared by the whole test process, so they are restored after use.
 */
#include "services/program_files.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "temp_folder.h"

namespace pellum::services {
namespace {

// Runs the test from another working folder and comes back.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& p) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(p);
    }
    // Runs before the fixture's temporary folder is removed, so the process is not left standing
    // in a deleted folder.
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// The test program's own folder plays the program folder; it holds no icon.
class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override {
        program_folder_ = platform::program_file()->parent_path();
        // An icon already lying there would decide the results, and TearDown would delete it.
        ASSERT_FALSE(std::filesystem::exists(program_folder_ / "Icon.ico"));
        ASSERT_FALSE(std::filesystem::exists(program_folder_ / "icon.ico"));
    }
    void TearDown() override {
        for (auto name : {"Icon.ico", "icon.ico", "_internal/Icon.ico"})
            std::filesystem::remove(program_folder_ / name);
        // Comes after the files because remove takes a folder only when it is empty. Removing a
        // path that does not exist is no error.
        std::filesystem::remove(program_folder_ / "_internal");
    }
    std::filesystem::path program_folder_;
    test::TempFolder elsewhere_;
};

TEST_F(ProgramFiles, NoIconAnywhereIsNone) {
    InFolder cwd(elsewhere_.path());
    EXPECT_EQ(get_app_icon_path(), std::nullopt);
}

TEST_F(ProgramFiles, TheWorkingFolderCountsOnlyWhenTheProgramFoldersHaveNone) {
    test::write_file(elsewhere_ / "Icon.ico", "cwd");
    InFolder cwd(elsewhere_.path());
    EXPECT_EQ(get_app_icon_path(), elsewhere_ / "Icon.ico");

    // The working folder still has its icon, so the changed answer shows precedence and not mere
    // absence.
    test::write_file(program_folder_ / "_internal" / "Icon.ico", "internal");
    EXPECT_EQ(get_app_icon_path(), program_folder_ / "_internal" / "Icon.ico");
}

TEST_F(ProgramFiles, EitherNameInTheProgramFolderWinsFromAnyWorkingFolder) {
    test::write_file(elsewhere_ / "Icon.ico", "cwd");
    test::write_file(program_folder_ / "icon.ico", "lower");
    InFolder cwd(elsewhere_.path());
    EXPECT_EQ(get_app_icon_path(), program_folder_ / "icon.ico");
}

TEST_F(ProgramFiles, ADeletedWorkingFolderIsNoPlaceToLookAndNoFailure) {
    const auto gone = elsewhere_ / "weg";
    std::filesystem::create_directory(gone);
    InFolder cwd(gone);
    // Asking for the current path now fails, which the search has to treat as one place less to
    // look.
    std::filesystem::remove(gone);
    EXPECT_EQ(get_app_icon_path(), std::nullopt);
    test::write_file(program_folder_ / "Icon.ico", "beside");
    EXPECT_EQ(get_app_icon_path(), program_folder_ / "Icon.ico");
}

}  // namespace
}  // namespace pellum::services
