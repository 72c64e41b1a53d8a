/*
 * Checks where bundled files are looked for and how the logo is turned into a data address. The
 * tests steer the lookup by placing files in the program's own folder, which wins, and in the
 * current working folder. Both places are shared by the whole process, so the fixture puts them
 * back after each test.
 */
#include "shell/common/asset_path.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pellum::shell
