/*
 * Checks when a file counts as in use, with a stream in the same process playing the program that
 * writes it. The inner scope ends the stream's life, so the second check sees the file closed.
 */
#include "platform/file_in_use.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(WindowsFileInUse, AFileBeingWrittenIsInUseUntilClosed) {
    test::TempFolder tmp;
    const auto file = tmp / "Faktur.pdf.crdownload";
    {
        std::ofstream writer(file, std::ios::binary);  // shares reading and writing, as a browser does
        writer << "%PDF-";
        writer.flush();
        EXPECT_TRUE(file_in_use(file));
    }
    EXPECT_FALSE(file_in_use(file));
}

TEST(WindowsFileInUse, AMissingFileIsNotInUse) {
    test::TempFolder tmp;
    EXPECT_FALSE(file_in_use(tmp / "gone.pdf"));
    // Windows reports a missing folder with a different error from a missing file; both must give
    // false.
    EXPECT_FALSE(file_in_use(tmp / "no-folder" / "gone.pdf"));
}

}  // namespace
}  // namespace pellum::platform
