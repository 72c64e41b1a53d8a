// Which workbooks are a mission's exports: only those the browser saved into the
// mission's own download folder, late ones included; a workbook that turns up in
// the output folder by itself is left there and counted for nobody.

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/export_capture.h"
#include "services/log.h"
#include "temp_folder.h"

namespace pellum::portal {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;
using Lines = std::vector<std::string>;

// Keeps the user's saves and the browser's saves apart: one goes straight to the output folder,
// the other to wherever the browser was last pointed. The log is captured as "LEVEL text" for
// exact comparison.
class ExportCapture : public ::testing::Test {
protected:
    ExportCapture() {
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(log_mutex_);
            // Drops everything up to and including the level's brackets. In "[10:00:00] [WARN]
            // File" the "] [" is at 9, so the text starts at 9 + 3 + 4 + 2 = 18 and the stored
            // line is "WARN File".
            log_.push_back(level + " " + line.substr(line.find("] [") + 3 + level.size() + 2));
        });
    }
    // The callback captures this fixture, so it has to be replaced before the members it writes to
    // are gone.
    ~ExportCapture() override { services::set_log_stream_callback({}); }

    fs::path at(const std::string& name) const { return folder_.path() / name; }
    // The user, or another program, saves a workbook into the output folder.
    void user_saves(const std::string& name) { test::write_file(at(name), "PK user workbook"); }
    // The browser saves a download where it was last pointed.
    void browser_saves(const std::string& name, const std::string& bytes = "PK export") {
        test::write_file(browser_folder_ / name, bytes);
    }
    EksporMisi::Arahkan browser() {
        return [this](const fs::path& folder) {
            // Throws before browser_folder_ changes, so after a refusal the browser goes on saving
            // into its previous folder.
            if (refuse_) throw std::runtime_error("unknown command");
            browser_folder_ = folder;
            pointed_.push_back(folder);
        };
    }
    Lines log() {
        std::lock_guard lock(log_mutex_);
        return log_;
    }

    test::TempFolder folder_;
    // Starts as the output folder, where the browser saves until it is pointed elsewhere. It is
    // initialised from folder_, which must therefore be declared first.
    fs::path browser_folder_ = folder_.path();
    Paths pointed_;
    bool refuse_ = false;
    // Lets the waits of 60 and 15 seconds run out without costing real time.
    platform::Override<platform::Clock> clock_{std::make_shared<platform::FakeClock>()};
    std::mutex log_mutex_;
    Lines log_;
};

// The download folder decides what belongs to the click, so the older workbook in the output
// folder is neither taken nor logged. The PDF is moved along with the export but not counted as
// one.
TEST_F(ExportCapture, TheWorkbookTheBrowserSavedIsTheClicksExportAndMovesToTheOutputFolder) {
    user_saves("mine from before.xlsx");
    EksporMisi ekspor(folder_.path(), browser());
    ekspor.siapkan_klik();
    ASSERT_EQ(pointed_, Paths{ekspor.folder_unduhan()});
    browser_saves("Prepopulated_1.xlsx");
    browser_saves("late slip.pdf", "%PDF");

    const auto hasil = ekspor.tunggu_klik(60);

    EXPECT_TRUE(hasil.diterima);
    EXPECT_EQ(hasil.terlambat, 0);
    EXPECT_EQ(ekspor.berkas(), Paths{at("Prepopulated_1.xlsx")});
    EXPECT_EQ(test::read_file(at("Prepopulated_1.xlsx")), "PK export");
    EXPECT_EQ(test::read_file(at("late slip.pdf")), "%PDF");  // where the PDF downloads are looked for
    EXPECT_EQ(ekspor.diterima(), 1);
    EXPECT_EQ(ekspor.gagal(), 0);
    EXPECT_EQ(log(), Lines{});

    // Points the browser back at the output folder, so downloads after the mission no longer land
    // in the mission's own folder.
    ekspor.kembalikan_unduhan();
    EXPECT_EQ(pointed_, (Paths{ekspor.folder_unduhan(), folder_.path()}));
}

TEST_F(ExportCapture, AUserWorkbookSavedDuringTheWaitIsKeptNotTakenAndTheExportIsMissing) {
    // Held in an optional so that the test can destroy it early and look at what the destructor
    // leaves behind.
    std::optional<EksporMisi> ekspor(std::in_place, folder_.path(), browser());
    ekspor->siapkan_klik();
    user_saves("catatan saya.xlsx");  // while the click's wait runs; the browser saves nothing

    EXPECT_FALSE(ekspor->tunggu_klik(60).diterima);
    EXPECT_EQ(ekspor->tunggu_tertunda(15), 0);

    EXPECT_EQ(ekspor->berkas(), Paths{});
    EXPECT_EQ(ekspor->diminta(), 1);
    EXPECT_EQ(ekspor->gagal(), 1);
    EXPECT_EQ(test::read_file(at("catatan saya.xlsx")), "PK user workbook");
    EXPECT_EQ(log(), Lines{"WARN File Excel catatan saya.xlsx bukan hasil ekspor misi ini; dibiarkan dan tidak digabung."});
    // Copied before the reset, because the object that owns the path is gone afterwards.
    const fs::path own = ekspor->folder_unduhan();
    ekspor.reset();
    EXPECT_FALSE(fs::exists(own));
}

// The first click times out but stays owed because its partial is there. The second click's wait
// takes both files and reports the first as one late arrival, so the failure count ends at zero.
TEST_F(ExportCapture, ADownloadStillRunningAtTheEndOfItsWaitIsTakenWhenItLands) {
    EksporMisi ekspor(folder_.path(), browser());
    ekspor.siapkan_klik();
    browser_saves("Prepopulated_1.xlsx.crdownload", "PK part");
    EXPECT_FALSE(ekspor.tunggu_klik(60).diterima);

    fs::rename(browser_folder_ / "Prepopulated_1.xlsx.crdownload", browser_folder_ / "Prepopulated_1.xlsx");
    ekspor.siapkan_klik();
    browser_saves("Prepopulated_2.xlsx");
    const auto hasil = ekspor.tunggu_klik(60);

    EXPECT_TRUE(hasil.diterima);
    EXPECT_EQ(hasil.terlambat, 1);
    EXPECT_EQ(ekspor.berkas(), (Paths{at("Prepopulated_1.xlsx"), at("Prepopulated_2.xlsx")}));
    EXPECT_EQ(ekspor.gagal(), 0);
    EXPECT_EQ(pointed_.size(), 1u);  // already pointed there
}

// The partial's name has nothing in common with the finished file's, so the workbook is accepted
// because a click is still owed one. The user's export.xlsx stays untouched and the export becomes
// "export (2).xlsx".
TEST_F(ExportCapture, TheEndWaitTakesWhatAnOwingClickStillProducesUnderAFreeName) {
    user_saves("export.xlsx");
    EksporMisi ekspor(folder_.path(), browser());
    ekspor.siapkan_klik();
    browser_saves("Unconfirmed 1.crdownload", "PK part");
    EXPECT_FALSE(ekspor.tunggu_klik(60).diterima);
    fs::remove(browser_folder_ / "Unconfirmed 1.crdownload");
    browser_saves("export.xlsx");

    EXPECT_EQ(ekspor.tunggu_tertunda(15), 1);
    EXPECT_EQ(ekspor.berkas(), Paths{at("export (2).xlsx")});
    EXPECT_EQ(test::read_file(at("export.xlsx")), "PK user workbook");
    EXPECT_EQ(test::read_file(at("export (2).xlsx")), "PK export");
    EXPECT_EQ(ekspor.gagal(), 0);
}

// Without a folder of its own the mission cannot tell its export from a workbook the user saved.
// It therefore leaves the file where it is, counts the click as failed and logs both the refusal
// and the file.
TEST_F(ExportCapture, ABrowserThatCannotBePointedAtTheMissionsFolderGetsNoExportCounted) {
    refuse_ = true;
    EksporMisi ekspor(folder_.path(), browser());
    ekspor.siapkan_klik();
    browser_saves("Prepopulated_1.xlsx");  // into the output folder, like anyone's

    EXPECT_FALSE(ekspor.tunggu_klik(60).diterima);
    EXPECT_EQ(ekspor.berkas(), Paths{});
    EXPECT_EQ(ekspor.gagal(), 1);
    EXPECT_TRUE(fs::exists(at("Prepopulated_1.xlsx")));
    EXPECT_EQ(log(), (Lines{"WARN Folder unduhan ekspor tidak bisa dipasang: unknown command",
                            "WARN File Excel Prepopulated_1.xlsx bukan hasil ekspor misi ini; dibiarkan dan tidak digabung."}));
}

}  // namespace
}  // namespace pellum::portal
