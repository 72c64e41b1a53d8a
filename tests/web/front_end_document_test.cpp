/*
 * Compares the document built into the program with the file on disk, then checks that the markers
 * meant for later replacement are still in it.
 */
#include "web_ui/front_end_document.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

TEST(FrontEndDocument, IsTheShippedFileByteForByte) {
    const std::string on_disk = pellum::test::read_file(PELLUM_WEB_UI_DOCUMENT);
    // Without this, a file that read as empty would match an empty document.
    ASSERT_FALSE(on_disk.empty());
    EXPECT_EQ(web_ui::front_end_document(), on_disk);
}

TEST(FrontEndDocument, HoldsThePlaceholdersTheShellReplaces) {
    const std::string_view document = web_ui::front_end_document();
    EXPECT_NE(document.find("src=\"__DRAVO_LOGO_URI__\""), std::string_view::npos);
    EXPECT_NE(document.find("v__DRAVO_APP_VERSION__"), std::string_view::npos);
    EXPECT_NE(document.find("<title>Pellum by Dravo - Pajak Coretax RPA Automation Suite</title>"), std::string_view::npos);
    // A NUL would cut the page short wherever it is handled as a C string.
    EXPECT_EQ(document.find('\0'), std::string_view::npos);
}

}  // namespace
