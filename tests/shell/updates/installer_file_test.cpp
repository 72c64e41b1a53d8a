// Installer names and the checks a downloaded file must pass before it is run.
#include "shell/updates/installer_file.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace pellum::shell {
namespace {

// Characters outside the set are dropped, not replaced: "v2026.12.3 (beta)" loses the space and
// both brackets. If nothing is left, the result is "latest", so the file name never lacks a
// version. Without slashes "../../etc/passwd" becomes one plain name, "....etcpasswd", and cannot
// lead out of the folder. Letters beyond ASCII go too, so "Ünïcode" leaves "ncode".
TEST(SafeVer, KeepsOnlyLettersDigitsDotsUnderscoresAndDashes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"v2026.12.3 (beta)", "v2026.12.3beta"},
        {"26.12.9", "26.12.9"},
        {"", "latest"},
        {" ()/\\", "latest"},
        {"../../etc/passwd", "....etcpasswd"},
        {"1.0_rc-2", "1.0_rc-2"},
        {"2.0 Ünïcode", "2.0ncode"},
    };
    for (const auto& [version, expected] : cases) EXPECT_EQ(safe_ver(version), expected) << version;
}

TEST(InstallerPaths, FinalAndPartNamesLieInTheGivenFolder) {
    // The version is used as given after a fixed "v", hence the double "vv". The part file lies in
    // the same folder under the final name plus ".part".
    const auto paths = installer_paths("/tmp/x", "v2026.12.3beta");
    EXPECT_EQ(paths.final_path, std::filesystem::path("/tmp/x/Setup_Pellum_by_Dravo_vv2026.12.3beta.exe"));
    EXPECT_EQ(paths.part_path, std::filesystem::path("/tmp/x/Setup_Pellum_by_Dravo_vv2026.12.3beta.exe.part"));
    EXPECT_EQ(timestamped_installer_path("/tmp/x", "26.12.9", 1766300000),
              std::filesystem::path("/tmp/x/Setup_Pellum_by_Dravo_v26.12.9_1766300000.exe"));
}

// Builds exactly `size` bytes that begin with `head`. Both lengths are cut to the size, so a size
// smaller than the head does not make the result longer: size 1 with "MZ" gives "M".
std::string program_of(std::size_t size, const std::string& head = "MZ") {
    std::string bytes(size, 'x');
    bytes.replace(0, std::min(head.size(), size), head.substr(0, size));
    return bytes;
}

// The minimum itself is accepted, one byte less is not. The empty file gets the length message, so
// the length is judged before the signature. "MA" shows that both signature bytes count, and "mz"
// that case does.
TEST(CheckInstallerFile, AcceptsOnlyAWindowsProgramOfAtLeastFiveMebibytes) {
    const std::string too_short = "Ukuran file installer yang diunduh tidak lengkap atau korup.";
    const std::string not_program = "File yang diunduh bukan executable installer Windows (.exe) yang valid.";
    struct Case {
        std::string name;
        std::string bytes;
        std::string error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {"exact", program_of(MIN_INSTALLER_BYTES), ""},
        {"bigger", program_of(MIN_INSTALLER_BYTES + 1000), ""},
        {"one byte short", program_of(MIN_INSTALLER_BYTES - 1), too_short},
        {"empty", "", too_short},
        {"zip", program_of(MIN_INSTALLER_BYTES, "PK"), not_program},
        {"lower case", program_of(MIN_INSTALLER_BYTES, "mz"), not_program},
        {"half", program_of(MIN_INSTALLER_BYTES, "MA"), not_program},
    };
    test::TempFolder folder;
    for (const auto& c : cases) {
        const auto path = folder.path() / (c.name + ".part");
        test::write_file(path, c.bytes);
        if (c.error.empty()) {
            EXPECT_NO_THROW(check_installer_file(path)) << c.name;
            continue;
        }
        // A plain try block is used because the text matters as well as the type: users see it in
        // the error message.
        try {
            check_installer_file(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.error) << c.name;
        }
    }
}

TEST(CheckInstallerFile, AMissingFileIsIncomplete) {
    test::TempFolder folder;
    // Filesystem errors derive from std::runtime_error, so this holds whether the check throws its
    // own error or passes one on.
    EXPECT_THROW(check_installer_file(folder.path() / "none.part"), std::runtime_error);
}

TEST(RemoveIfPresent, TellsWhetherThePlaceIsFree) {
    test::TempFolder folder;
    const auto file = folder.path() / "old.exe";
    test::write_file(file, "MZ");
    EXPECT_TRUE(remove_if_present(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A file that was never there counts as success, since the question is whether the name can be
    // used.
    EXPECT_TRUE(remove_if_present(folder.path() / "never-there.exe"));

    const auto busy = folder.path() / "busy.exe";
    std::filesystem::create_directories(busy);
    test::write_file(busy / "inside.txt", "kept");
    // Failure is a return value and not an exception, so the caller can choose another name. The
    // removal is not recursive, so the content survives.
    EXPECT_FALSE(remove_if_present(busy));
    EXPECT_EQ(test::read_file(busy / "inside.txt"), "kept");
}

}  // namespace
}  // namespace pellum::shell
