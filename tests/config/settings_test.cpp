#include "config/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "config/app_path.h"
#include "config/progress_text.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace pellum::config {
namespace {

Environment env_of(std::map<std::string, std::string> values) {
    // Captures the map by value, since the returned function outlives the argument. A name that is
    // missing gives nullopt while one set to "" gives an empty string, a difference several tests
    // below rely on.
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

UserFolders folders_in(const std::filesystem::path& root) {
    UserFolders f;
    f.home = root / "home";
    f.roaming_data = root / "roaming";
    f.working = root / "work";
    return f;
}

struct AddressCase {
    // nullopt leaves the variable unset, which is not the same case as an empty string.
    std::optional<std::string> value;
    std::string expected;
};

class BaseAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BaseAddress, IsCleanedOrDefaulted) {
    const auto& c = GetParam();
    std::map<std::string, std::string> env;
    if (c.value) env["DRAVO_API_BASE_URL"] = *c.value;
    const auto s = make_settings(env_of(env), folders_in("/nowhere"));
    EXPECT_EQ(s.DRAVO_API_BASE_URL, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BaseAddress,
                         ::testing::Values(AddressCase{std::nullopt, "https://api.dravo.id/api/pellum"},
                                           AddressCase{"", ""},
                                           AddressCase{"   ", ""},
                                           AddressCase{"  https://svc.example/api/  ", "https://svc.example/api"},
                                           AddressCase{"https://svc.example/api///", "https://svc.example/api"},
                                           AddressCase{" /// ", ""},
                                           AddressCase{"https://svc.example /", "https://svc.example "},
                                           AddressCase{"\thttp://127.0.0.1:8080/\n", "http://127.0.0.1:8080"}));

// Unlike the base address, the fallback has no default, so an unset variable means an empty
// string. A given value gets the same cleaning: the outer spaces go first, which brings the two
// slashes to the end where they are dropped.
TEST(Settings, FallbackAddressIsEmptyWhenAbsentAndCleanedWhenGiven) {
    EXPECT_EQ(make_settings(env_of({}), folders_in("/x")).DRAVO_API_FALLBACK_URL, "");
    EXPECT_EQ(make_settings(env_of({{"DRAVO_API_FALLBACK_URL", " https://b.example// "}}), folders_in("/x"))
                  .DRAVO_API_FALLBACK_URL,
              "https://b.example");
}

// The support number comes from the build, in the form a chat link takes.
TEST(Settings, TheSupportNumberIsTheBuildsSetting) {
    const auto number = make_settings(env_of({}), folders_in("/x")).WA_ADMIN;
    EXPECT_EQ(number, PELLUM_WA_ADMIN);
    // Digits only: a plus sign, space or dash in the build's value fails here, and the number is
    // printed with the failure.
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
}

TEST(Settings, PortalAddressesShareTheConfiguredHost) {
    // The slash at the end of the configured address must be gone before the paths are joined, or
    // every address would contain "4321//".
    const auto s = make_settings(env_of({{"PELLUM_PORTAL_URL", "http://127.0.0.1:4321/"}}), folders_in("/x"));
    EXPECT_EQ(s.URL_LOGIN, "http://127.0.0.1:4321/identityproviderportal/Account/Login");
    EXPECT_EQ(s.URL_INPUT_TAX, "http://127.0.0.1:4321/e-invoice-portal/id-ID/input-tax");
    EXPECT_EQ(s.URL_SPECIAL_INPUT_TAX, "http://127.0.0.1:4321/e-invoice-portal/id-ID/special-input-tax");
    EXPECT_EQ(s.URL_EBUPOT_ISSUED, "http://127.0.0.1:4321/withholding-slips-portal/id-ID/ebupotbpu/issued");
    // rfind with position 0 can match only at the very start, so this checks the prefix of the
    // default address without fixing its host.
    EXPECT_EQ(make_settings(env_of({}), folders_in("/x")).URL_LOGIN.rfind("https://", 0), 0u);
}

TEST(Settings, FoldersFollowTheUsersFolders) {
    const auto s = make_settings(env_of({}), folders_in("/r"));
    EXPECT_EQ(s.FOLDER_DOWNLOAD, std::filesystem::path("/r/home/Downloads/Pellum_by_Dravo_Hasil"));
    EXPECT_EQ(s.APP_DATA_DIR, std::filesystem::path("/r/roaming/Pellum_by_Dravo_Data"));
    EXPECT_EQ(s.PATH_FULL_LOG, std::filesystem::path("/r/roaming/Pellum_by_Dravo_Data/SystemLog.txt"));
    // The position of a column in the list matters here, not just its presence.
    EXPECT_EQ(s.REQUIRED_COLUMNS[0], "NomorFaktur");
    EXPECT_EQ(s.REQUIRED_COLUMNS[5], "Aksi");
    EXPECT_EQ(s.BATAS_WAKTU_REFRESH, 1500);
}

// A desktop that moved its download folder (user-dirs) does not move the output.
TEST(Settings, DownloadsIsTheHomeFoldersDownloadsByName) {
    test::TempFolder tmp;
    test::ScopedEnv env;
    env.set("HOME", tmp.path().string());
    env.set("XDG_CONFIG_HOME", (tmp / "cfg").string());
    test::write_file(tmp / "cfg" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Unduhan\"\n");
    const auto s = make_settings(env_of({}), current_user_folders());
    EXPECT_EQ(s.USER_HOME, tmp.path());
    EXPECT_EQ(s.DOWNLOADS_DIR, tmp / "Downloads");
    EXPECT_EQ(s.FOLDER_DOWNLOAD, tmp / "Downloads" / "Pellum_by_Dravo_Hasil");
}

TEST(Settings, WithoutAHomeTheOutputGoesToTheWorkingFolder) {
    auto f = folders_in("/r");
    f.home.reset();
    const auto s = make_settings(env_of({}), f);
    EXPECT_EQ(s.USER_HOME, std::filesystem::path());
    EXPECT_EQ(s.DOWNLOADS_DIR, std::filesystem::path("/r/work"));
    EXPECT_EQ(s.FOLDER_DOWNLOAD, std::filesystem::path("/r/work/Pellum_by_Dravo_Hasil"));
}

TEST(Settings, EnvironmentOverridesOutputDataAndTools) {
    const auto s = make_settings(env_of({{"PELLUM_OUTPUT_DIR", "/o"},
                                         {"PELLUM_DATA_DIR", " /d "},
                                         {"PELLUM_TELEGRAM_API_BASE", "http://127.0.0.1:9/"},
                                         {"PELLUM_CHROMIUM", "/opt/c/chrome"},
                                         {"PELLUM_CHROMEDRIVER", ""}}),
                                 folders_in("/r"));
    // The override is the output folder itself: no Pellum_by_Dravo_Hasil is added below it.
    EXPECT_EQ(s.FOLDER_DOWNLOAD, std::filesystem::path("/o"));
    // Trimmed from " /d ", and the log file follows the data folder to its new place.
    EXPECT_EQ(s.APP_DATA_DIR, std::filesystem::path("/d"));
    EXPECT_EQ(s.PATH_FULL_LOG, std::filesystem::path("/d/SystemLog.txt"));
    EXPECT_EQ(s.TELEGRAM_API_BASE, "http://127.0.0.1:9");
    EXPECT_EQ(s.CHROMIUM_PATH, std::filesystem::path("/opt/c/chrome"));
    // The variable is set but empty, which gives an empty path.
    EXPECT_EQ(s.CHROMEDRIVER_PATH, std::filesystem::path());
}

TEST(Settings, TheDriverIndexIsThePublicOneUnlessTheEnvironmentNamesAnother) {
    EXPECT_EQ(make_settings(env_of({}), folders_in("/x")).CHROMEDRIVER_INDEX_URL,
              "https://googlechromelabs.github.io/chrome-for-testing/"
              "latest-patch-versions-per-build-with-downloads.json");
    EXPECT_EQ(make_settings(env_of({{"PELLUM_CHROMEDRIVER_INDEX_URL", " https://127.0.0.1:9/index.json "}}),
                            folders_in("/x"))
                  .CHROMEDRIVER_INDEX_URL,
              "https://127.0.0.1:9/index.json");
    // A blank value counts as unset here and brings back the public index, whereas a blank base
    // address stays empty.
    EXPECT_EQ(make_settings(env_of({{"PELLUM_CHROMEDRIVER_INDEX_URL", "  "}}), folders_in("/x")).CHROMEDRIVER_INDEX_URL,
              make_settings(env_of({}), folders_in("/x")).CHROMEDRIVER_INDEX_URL);
}

TEST(Settings, CreatesTheWholeFolderChain) {
    test::TempFolder tmp;
    const auto s = make_settings(env_of({}), folders_in(tmp.path()));
    create_folders(s);
    EXPECT_TRUE(std::filesystem::is_directory(s.FOLDER_DOWNLOAD));
    EXPECT_TRUE(std::filesystem::is_directory(s.APP_DATA_DIR));
    // create_folders makes folders only; the log file must not appear as a side effect.
    EXPECT_FALSE(std::filesystem::exists(s.PATH_FULL_LOG));
}

TEST(Settings, LeavesExistingFoldersAsTheyAre) {
    test::TempFolder tmp;
    const auto s = make_settings(env_of({}), folders_in(tmp.path()));
    // Puts a user's file in place before create_folders runs, to show that a folder which already
    // exists is not emptied or made anew.
    test::write_file(s.FOLDER_DOWNLOAD / "user.pdf", "mine");
    create_folders(s);
    EXPECT_EQ(test::read_file(s.FOLDER_DOWNLOAD / "user.pdf"), "mine");
}

// Blocks both folders in different ways: a regular file sits where the output folder should be,
// and the parent of the data folder may be read and entered but not written. create_folders must
// swallow both failures, keep the file and leave the configured path as it was. The parent has to
// be created before its write permission is taken away.
TEST(Settings, AFileInTheWayOrAReadOnlyParentLeavesSetUpWorking) {
    test::TempFolder tmp;
    const auto s = make_settings(env_of({}), folders_in(tmp.path()));
    test::write_file(s.FOLDER_DOWNLOAD, "a file, not a folder");
    std::filesystem::create_directories(s.APP_DATA_DIR.parent_path());
    std::filesystem::permissions(s.APP_DATA_DIR.parent_path(), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_exec);
    EXPECT_NO_THROW(create_folders(s));
    EXPECT_TRUE(std::filesystem::is_regular_file(s.FOLDER_DOWNLOAD));
    EXPECT_EQ(s.FOLDER_DOWNLOAD.filename(), "Pellum_by_Dravo_Hasil");
}

TEST(ProgressText, KeepsLineBreaksAndIsReadWhole) {
    set_progress_text("Bulan: Maret\nHalaman 2");
    EXPECT_EQ(progress_text(), "Bulan: Maret\nHalaman 2");

    // Two texts of equal length, each made of one letter: a read that caught a half-finished write
    // would show a mix of letters and match neither.
    const std::string a(4096, 'a'), b(4096, 'b');
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000 && !stop; ++i) set_progress_text(i % 2 ? a : b);
    });
    for (int i = 0; i < 20000; ++i) {
        const auto seen = progress_text();
        // The first text is allowed too, because the reader may get here before the writer thread
        // has stored anything.
        ASSERT_TRUE(seen == a || seen == b || seen == "Bulan: Maret\nHalaman 2");
    }
    // Lets the writer leave its loop early once the reader is done; join then waits for it before
    // the strings and the flag go out of scope.
    stop = true;
    writer.join();
}

TEST(AppPath, DoesNotDependOnTheWorkingFolder) {
    const auto before = get_app_path();
    test::TempFolder tmp;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    const auto after = get_app_path();
    // Goes back before anything is compared and before the TempFolder is destroyed, so later tests
    // do not run in a folder that no longer exists.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(after.is_absolute());
    // An empty file name would mean that the path ends in a separator.
    EXPECT_NE(after.filename(), "");
}

}  // namespace
}  // namespace pellum::config
