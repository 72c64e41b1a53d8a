#include "platform/folders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "temp_folder.h"

namespace pellum::platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const wchar_t* name, const std::wstring& value) {
        remember(name);
        SetEnvironmentVariableW(name, value.c_str());
    }
    void unset(const wchar_t* name) {
        remember(name);
        SetEnvironmentVariableW(name, nullptr);
    }
    ~ScopedEnv() {
        // Goes backwards so that the oldest value wins when a name was changed twice. From a to b
        // to c, saved_ holds a then b, and the restore writes b and then a. A null value removes
        // the variable.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            SetEnvironmentVariableW(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
    }

private:
    void remember(const wchar_t* name) {
        // Large enough for the longest value Windows allows, 32767 characters and the terminator.
        wchar_t buffer[32768];
        const DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
        saved_.emplace_back(name, n ? std::optional<std::wstring>(std::wstring(buffer, n)) : std::nullopt);
    }
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

TEST(WindowsFolders, RoamingDataFollowsAppdata) {
    test::TempFolder tmp;
    ScopedEnv env;
    env.set(L"APPDATA", (tmp / "Roaming").wstring());
    EXPECT_EQ(roaming_data_folder(), tmp / "Roaming");
}

TEST(WindowsFolders, WithoutAppdataTheKnownRoamingFolderServes) {
    ScopedEnv env;
    env.unset(L"APPDATA");
    const auto roaming = roaming_data_folder();
    ASSERT_TRUE(roaming);
    EXPECT_TRUE(roaming->is_absolute());
    EXPECT_EQ(roaming->filename(), "Roaming");
}

// Both variables hold relative paths, yet an absolute folder must still come back, so the values
// cannot have been used as they stand.
TEST(WindowsFolders, ARelativeVariableIsNotAFolder) {
    ScopedEnv env;
    env.set(L"USERPROFILE", L"relative\\home");
    env.set(L"LOCALAPPDATA", L"relative");
    const auto home = home_folder();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->is_absolute());
    ASSERT_TRUE(user_config_folder());
    EXPECT_TRUE(user_config_folder()->is_absolute());
}

TEST(WindowsFolders, HomeFollowsUserprofileAndConfigStaysLocal) {
    test::TempFolder tmp;
    ScopedEnv env;
    env.set(L"USERPROFILE", tmp.path().wstring());
    env.set(L"LOCALAPPDATA", (tmp / "Local").wstring());
    env.set(L"APPDATA", (tmp / "Roaming").wstring());
    EXPECT_EQ(home_folder(), tmp.path());
    EXPECT_EQ(user_config_folder(), tmp / "Local");
    // Guards against the configuration folder being taken from APPDATA, whose contents may roam
    // between machines.
    EXPECT_NE(user_config_folder(), roaming_data_folder());
}

TEST(WindowsFolders, ProgramFileIsThisTest) {
    const auto exe = program_file();
    ASSERT_TRUE(exe);
    EXPECT_TRUE(exe->is_absolute());
    // Tied to the name of the test executable, so renaming that target means changing this too.
    EXPECT_EQ(exe->stem(), "windows_platform_tests");
    EXPECT_TRUE(std::filesystem::exists(*exe));
}

}  // namespace
}  // namespace pellum::platform
