#include "shell/common/asset_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/folders.h"
#include "settings/base64.h"
#include "temp_folder.h"
#include "test_settings.h"

namespace pellum::shell {
namespace {

// The test program's folder plays the program folder.
class AssetPath : public ::testing::Test {
protected:
    void TearDown() override {
        std::filesystem::remove(program_folder_ / "logo.png");
        // TearDown runs before the members are destroyed, so the process has left elsewhere_ by
        // the time that folder object goes.
        std::filesystem::current_path(old_cwd_);
    }
    test::TestSettings settings_;
    std::filesystem::path program_folder_ = platform::program_file()->parent_path();
    std::filesystem::path old_cwd_ = std::filesystem::current_path();
    test::TempFolder elsewhere_;
};

TEST_F(AssetPath, MissingEverywhereNamesTheProgramFolder) {
    std::filesystem::current_path(elsewhere_.path());
    EXPECT_EQ(get_asset_path("BUKU PANDUAN PENGGUNA.pdf"), program_folder_ / "BUKU PANDUAN PENGGUNA.pdf");
    EXPECT_EQ(get_image_data_uri("logo.png"), "");
}

TEST_F(AssetPath, TheWorkingFolderIsTheLastPlaceLookedAt) {
    test::write_file(elsewhere_ / "logo.png", "cwd");
    std::filesystem::current_path(elsewhere_.path());
    EXPECT_EQ(get_asset_path("logo.png"), elsewhere_ / "logo.png");
    test::write_file(program_folder_ / "logo.png", "program");
    EXPECT_EQ(get_asset_path("logo.png"), program_folder_ / "logo.png");
}

TEST_F(AssetPath, TheLogoBecomesAPngDataAddressOfTheWholeFile) {
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 8 signature bytes, 2 zeros, 0xff and 5 for " rest" make 16.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff rest", 16);
    test::write_file(program_folder_ / "logo.png", bytes);
    const auto uri = get_image_data_uri("logo.png");
    const std::string prefix = "data:image/png;base64,";
    ASSERT_EQ(uri.rfind(prefix, 0), 0u);
    EXPECT_EQ(settings::base64_decode(uri.substr(prefix.size())), bytes);
}

TEST_F(AssetPath, AFolderNamedLikeTheLogoGivesNoLogo) {
    std::filesystem::create_directories(elsewhere_ / "logo.png");
    std::filesystem::current_path(elsewhere_.path());
    EXPECT_EQ(get_image_data_uri("logo.png"), "");
}

// Logos that are there but cannot be read: one whose reading fails part-way and,
// where this system has one, one that cannot even be opened (a mode-000 file, or a
// write-only kernel switch when running as root, who may open the former).
std::vector<std::filesystem::path> unreadable_logo_targets(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> targets{"/proc/self/mem"};
    const auto locked = folder / "locked.png";
    test::write_file(locked, "png");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::filesystem::path write_only_switch = "/sys/bus/pci/rescan";
    if (!std::ifstream(locked).is_open()) targets.push_back(locked);
    else if (std::filesystem::is_regular_file(write_only_switch) && !std::ifstream(write_only_switch).is_open())
        targets.push_back(write_only_switch);
    return targets;
}

TEST_F(AssetPath, ALogoThatCannotBeReadGivesNoLogo) {
    for (const auto& target : unreadable_logo_targets(elsewhere_.path())) {
        std::filesystem::remove(program_folder_ / "logo.png");
        std::filesystem::create_symlink(target, program_folder_ / "logo.png");
        EXPECT_EQ(get_image_data_uri("logo.png"), "") << target;
    }
}

}  // namespace
}  // namespace pellum::shell
