// Which workbooks in the download folder are a mission's exports: only those
// that settled one of its export clicks, late ones included.

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/export_capture.h"
#include "temp_folder.h"

namespace pellum::portal {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// The waits of 60 and 15 seconds run against a fake clock, which is in place before a test creates
// its EksporMisi.
class ExportCapture : public ::testing::Test {
protected:
    fs::path at(const std::string& name) const { return folder_.path() / name; }
    void put(const std::string& name) { test::write_file(at(name), "PK workbook"); }

    test::TempFolder folder_;
    platform::Override<platform::Clock> clock_{std::make_shared<platform::FakeClock>()};
};

TEST_F(ExportCapture, OnlyAWorkbookThatCameAfterItsClickIsTheClicksExport) {
    put("mine from before.xlsx");
    EksporMisi ekspor(folder_.path());
    put("saved by the user.xlsx");  // while no click owes a file
    // The snapshot marks the moment of the click. The user's file came after the mission began but
    // before this point, so it is already in the snapshot and does not count.
    const auto sebelum = ambil_snapshot_folder(folder_.path());
    put("export (1).xlsx");
    test::write_file(at("slip.pdf"), "%PDF");

    // Two files are new since the snapshot, but the PDF is not a workbook and leaves one
    // candidate.
    const auto hasil = ekspor.tunggu_klik(sebelum, 60);

    EXPECT_TRUE(hasil.diterima);
    EXPECT_EQ(hasil.terlambat, 0);
    EXPECT_EQ(ekspor.berkas(), Paths{at("export (1).xlsx")});
    EXPECT_EQ(ekspor.gagal(), 0);
    // The one click has its file, so nothing is owed and the end wait finds nothing to take.
    EXPECT_EQ(ekspor.tunggu_tertunda(15), 0);
}

TEST_F(ExportCapture, AClickWithoutItsFileFailsAndTheNextClickStillGetsItsOwn) {
    EksporMisi ekspor(folder_.path());
    test::write_file(at("empty.xlsx"), "");  // a file still being written is nobody's yet
    EXPECT_FALSE(ekspor.tunggu_klik(ambil_snapshot_folder(folder_.path()), 60).diterima);
    // Removed so that it cannot settle a click later on.
    fs::remove(at("empty.xlsx"));

    const auto sebelum = ambil_snapshot_folder(folder_.path());
    put("export (2).xlsx");
    EXPECT_TRUE(ekspor.tunggu_klik(sebelum, 60).diterima);

    EXPECT_EQ(ekspor.diminta(), 2);
    // The first click left no running download behind, so the new workbook goes to the second
    // click and the first stays failed: two asked for, one failed.
    EXPECT_EQ(ekspor.gagal(), 1);
    EXPECT_EQ(ekspor.berkas(), Paths{at("export (2).xlsx")});
}

TEST_F(ExportCapture, ADownloadStillRunningAtTheEndOfItsWaitIsTakenWhenItLands) {
    EksporMisi ekspor(folder_.path());
    auto sebelum = ambil_snapshot_folder(folder_.path());
    // Chromium gives an unfinished download this ending and renames the file when it is complete.
    test::write_file(at("export (1).xlsx.crdownload"), "PK part");
    EXPECT_FALSE(ekspor.tunggu_klik(sebelum, 60).diterima);

    fs::rename(at("export (1).xlsx.crdownload"), at("export (1).xlsx"));
    // The first export has landed before this snapshot and is therefore part of it. It still has
    // to be credited to the first click, which is why terlambat is 1 and gagal goes back to 0.
    sebelum = ambil_snapshot_folder(folder_.path());
    put("export (2).xlsx");
    const auto hasil = ekspor.tunggu_klik(sebelum, 60);

    EXPECT_TRUE(hasil.diterima);
    EXPECT_EQ(hasil.terlambat, 1);
    EXPECT_EQ(ekspor.berkas(), (Paths{at("export (1).xlsx"), at("export (2).xlsx")}));
    EXPECT_EQ(ekspor.gagal(), 0);
}

TEST_F(ExportCapture, TheEndWaitTakesWhatAnOwingClickStillProduces) {
    EksporMisi ekspor(folder_.path());
    const auto sebelum = ambil_snapshot_folder(folder_.path());
    // This temporary name shares nothing with the final one, so the finished file cannot be
    // matched to its click by name.
    test::write_file(at("Unconfirmed 1.crdownload"), "PK part");
    EXPECT_FALSE(ekspor.tunggu_klik(sebelum, 60).diterima);
    fs::rename(at("Unconfirmed 1.crdownload"), at("export.xlsx"));

    // The result is the number of files taken during this wait.
    EXPECT_EQ(ekspor.tunggu_tertunda(15), 1);
    EXPECT_EQ(ekspor.berkas(), Paths{at("export.xlsx")});
    EXPECT_EQ(ekspor.gagal(), 0);
}

}  // namespace
}  // namespace pellum::portal
