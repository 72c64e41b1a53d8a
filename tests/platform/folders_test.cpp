#include "platform/folders.h"

#include <gtest/gtest.h>

#include "scoped_env.h"
#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(Folders, DataAndConfigFollowXdgElseHome) {
    test::TempFolder tmp;
    test::ScopedEnv env;
    env.set("HOME", tmp.path().string());
    env.unset("XDG_DATA_HOME");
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
