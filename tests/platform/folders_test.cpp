/*
 * Checks how the download, data and config folders are worked out from environment variables and
 * the desktop's user-dirs file, and that the running program finds its own path. The folder tests
 * point HOME into a temporary folder through ScopedEnv, so the expected paths do not depend on the
 * user's real settings.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.h"

namespace pellum::platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const std::string& value) {
        remember(name);
        ::setenv(name, value.c_str(), 1);
    }
    void unset(const char* name) {
        remember(name);
        ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    // Has to run before the variable is changed. nullopt records that it was absent, which is not
    // the same as being set to an empty string.
    void remember(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Folders, DownloadsFollowTheDesktopsUserDirs) {
    test::TempFolder tmp;
    ScopedEnv env;
    env.set("HOME", tmp.path().string());
    env.set("XDG_CONFIG_HOME", (tmp / "cfg").string());
    // C++ leaves $HOME as plain text in the file, so downloads_folder has to put in the HOME set
    // above.
    test::write_file(tmp / "cfg" / "user-dirs.dirs", "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Unduhan\"\n");
    EXPECT_EQ(downloads_folder(), tmp / "Unduhan");
}

TEST(Folders, DownloadsDefaultToHomeDownloads) {
    test::TempFolder tmp;
    ScopedEnv env;
    env.set("HOME", tmp.path().string());
    env.set("XDG_CONFIG_HOME", (tmp / "cfg").string());
    EXPECT_EQ(downloads_folder(), tmp / "Downloads");
}

TEST(Folders, DataAndConfigFollowXdgElseHome) {
    test::TempFolder tmp;
    ScopedEnv env;
    env.set("HOME", tmp.path().string());
    env.unset("XDG_DATA_HOME");
    // A relative path here is passed over, so the config folder falls back to .config under HOME.
    env.set("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(roaming_data_folder(), tmp / ".local" / "share");
    EXPECT_EQ(user_config_folder(), tmp / ".config");
    env.set("XDG_DATA_HOME", (tmp / "data").string());
    EXPECT_EQ(roaming_data_folder(), tmp / "data");
}

TEST(Folders, ProgramFileIsThisTest) {
    const auto exe = program_file();
    ASSERT_TRUE(exe);
    EXPECT_TRUE(exe->is_absolute());
    EXPECT_EQ(exe->filename(), "platform_tests");
}

}  // namespace
}  // namespace pellum::platform
